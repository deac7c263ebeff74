#pragma once

#include <QString>

#include <memory>
#include <type_traits>
#include <utility>

namespace ferrowend {

// The parts of a file's search whose failures a front end tells apart.
enum class SearchStage {
  Reading,    // opening and reading the file, and serving the front end while another thread reads it
  Matching,   // looking for a term in one chunk
  AddingRow,  // handing rows to the sink, or taking them back when the file is served again
};

// A step of a search handed to its host, called at most once during the call that receives it. Unlike
// std::function it never allocates: a step is made for each row.
class SearchStep {
 public:
  template <class Step>
  requires(!std::is_same_v<std::remove_cvref_t<Step>, SearchStep>)
      SearchStep(Step&& step)  // NOLINT: made implicitly from the lambda passed
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(step)))),
        call_([](void* object) { (*static_cast<std::remove_reference_t<Step>*>(object))(); }) {}
  void operator()() const { call_(object_); }

 private:
  void* object_;
  void (*call_)(void*);
};

// What a front end does for a search session while a file is searched.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Runs one step of `stage`. A failure of the step is the host's to report; the search goes on with its
  // next step.
  virtual void guard(SearchStage stage, SearchStep step) = 0;
  // Lets the front end handle its input while the file is read on another thread.
  virtual void serveWhileWaiting() {}
  // A stop was asked for: the files after the one being read are no longer searched ahead.
  virtual bool stopRequested() const { return false; }
};

// The list a run goes through. It is read again at each file's turn: a user may add or remove entries
// while the run yields.
class FileEntries {
 public:
  virtual ~FileEntries() = default;
  virtual int fileCount() const = 0;
  virtual QString fileEntry(int position) const = 0;  // 1-based
};

}  // namespace ferrowend
