#pragma once

// Clang's thread-safety analysis: a field names the lock that guards it, a function the locks it takes,
// needs or must not hold, and a build with -Wthread-safety fails where the code disagrees. Other compilers
// see nothing.
#if defined(__clang__)
#define FERROWEND_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define FERROWEND_THREAD_ANNOTATION(x)
#endif

// A type whose objects are locks.
#define CAPABILITY(x) FERROWEND_THREAD_ANNOTATION(capability(x))
// A type whose objects hold a lock for their lifetime.
#define SCOPED_CAPABILITY FERROWEND_THREAD_ANNOTATION(scoped_lockable)
// The field is read and written only with the lock held.
#define GUARDED_BY(x) FERROWEND_THREAD_ANNOTATION(guarded_by(x))
// What the pointer points to is read and written only with the lock held.
#define PT_GUARDED_BY(x) FERROWEND_THREAD_ANNOTATION(pt_guarded_by(x))
// The caller holds the locks.
#define REQUIRES(...) FERROWEND_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// The function takes the locks (none named: the object itself) and returns with them held.
#define ACQUIRE(...) FERROWEND_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// The function lets go of the locks it was called with.
#define RELEASE(...) FERROWEND_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// The caller must not hold the locks: the function takes them itself, or waits for threads that do.
#define EXCLUDES(...) FERROWEND_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// Tells the analysis the lock is held from here on, where it cannot see so itself.
#define ASSERT_CAPABILITY(x) FERROWEND_THREAD_ANNOTATION(assert_capability(x))
// The function returns a reference to the lock named.
#define RETURN_CAPABILITY(x) FERROWEND_THREAD_ANNOTATION(lock_returned(x))
