#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace host {

class Object;

// Shared between an object and every Ref to it; cleared when the object is removed.
struct LifeToken {
  Object* object = nullptr;
};

// Thrown when code follows a Ref whose target is gone.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at (scene objects and components).
// Copying an Object gives the copy a fresh identity: Refs to the original never see the copy.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // The token Refs hold; its object pointer is cleared when this object is removed.
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace host
