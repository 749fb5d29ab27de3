#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

// A sequence produced one item at a time. Each pass (begin()) starts the producer anew; the next
// item is made only when the consumer steps to it, so the consumer may act on each item (write a
// slot back) before the next one is made. Dropping an iterator drops the pass and what it holds.
template <class T>
class LazySequence {
 public:
  // Gives the next item of a pass, or nothing once the pass is over.
  using Pull = std::function<std::optional<T>()>;
  // Begins a new pass.
  using Start = std::function<Pull()>;

  explicit LazySequence(Start start) : start_(std::move(start)) {}

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    iterator() = default;
    explicit iterator(Pull pull) : pull_(std::make_shared<Pull>(std::move(pull))) { Advance(); }

    T& operator*() const { return **current_; }
    T* operator->() const { return &**current_; }
    iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    friend bool operator==(const iterator& a, const iterator& b) { return a.AtEnd() == b.AtEnd(); }

   private:
    bool AtEnd() const { return !current_; }
    void Advance() {
      current_.reset();
      if (pull_) current_ = std::make_shared<std::optional<T>>((*pull_)());
      if (current_ && !*current_) current_.reset();
    }

    std::shared_ptr<Pull> pull_;
    // Shared so that copies of an iterator see the same item (input iterator).
    std::shared_ptr<std::optional<T>> current_;

    friend class LazySequence;
  };

  iterator begin() const { return iterator(start_()); }
  iterator end() const { return iterator(); }

  // A fresh pass as a pull function (for code that walks by hand).
  Pull Open() const { return start_(); }

 private:
  Start start_;
};
