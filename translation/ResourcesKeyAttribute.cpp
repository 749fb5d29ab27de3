/*
 * Both constructors take their strings by value and move them into place; the one-argument form
 * delegates with ".txt" as the extension.
 */
#include "translation/ResourcesKeyAttribute.h"

#include <utility>

ResourcesKeyAttribute::ResourcesKeyAttribute(std::string path) : ResourcesKeyAttribute(std::move(path), ".txt") {}

ResourcesKeyAttribute::ResourcesKeyAttribute(std::string path, std::string extension)
    : path_(std::move(path)), extension_(std::move(extension)) {}
