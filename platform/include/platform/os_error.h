// Errors of the system underneath (SDL): the failed operation named, with SDL's own text.
#pragma once

#include <stdexcept>
#include <string>

class EOSError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EOSError "<what>: <SDL's error text>", or a plain statement that a system call failed
// when SDL reports no text.
[[noreturn]] void RaiseLastSDLError(const std::string& what);

// An assertion of the program's own contracts that did not hold; the message says which.
class EAssertionFailed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
