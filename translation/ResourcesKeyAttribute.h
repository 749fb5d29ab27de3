#pragma once

#include <string>

// The mark on a LanguageFileType value: the resource name of its file in the resources folder and
// the kind of file that stands under that name. The extension is a record only; loading uses Path.
class ResourcesKeyAttribute {
 public:
  // A text file: the extension is ".txt".
  explicit ResourcesKeyAttribute(std::string path);
  ResourcesKeyAttribute(std::string path, std::string extension);

  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& Extension() const { return extension_; }
  void SetExtension(std::string extension) { extension_ = std::move(extension); }

 private:
  std::string path_;
  std::string extension_;
};
