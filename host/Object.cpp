/*
 * Gives each object, copies included, its own token, nulled on destruction.
 */
#include "host/Object.h"

namespace host {

Object::Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::Object(const Object&) : Object() {}

Object::~Object() { token_->object = nullptr; }

}  // namespace host
