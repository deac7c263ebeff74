#pragma once

namespace ferrowend {

// Marks a handler that serves the window as it goes: closing the window inside it ends the program.
class YieldingWork {
 public:
  explicit YieldingWork(int& depth) : depth_(depth) { ++depth_; }
  ~YieldingWork() { --depth_; }
  YieldingWork(const YieldingWork&) = delete;
  YieldingWork& operator=(const YieldingWork&) = delete;

 private:
  int& depth_;
};

}  // namespace ferrowend
