#pragma once

// The standard coroutine names. A library that still keeps them in <experimental/coroutine>
// (the browser build's) gets them lifted into std, where the compiler and Routine look.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
