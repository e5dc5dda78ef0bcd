#pragma once

#include <stdexcept>
#include <string>

namespace wayloom {

// A failed file operation or number conversion. It ends the handler under
// way; the window shows its text and goes on.
class FrontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A step that would name, delete or overwrite files the user did not mean:
// it writes and starts nothing, and the window shows why, in Russian.
class StepRefused : public FrontError {
public:
    explicit StepRefused(const std::wstring& message);
    const std::wstring& Message() const { return message_; }

private:
    std::wstring message_;
};

// Codes of the run-time's file errors that are not system error codes.
constexpr int kErrorEndOfFile = 100;
constexpr int kErrorDiskFull = 101;
constexpr int kErrorFileNotOpen = 103;

// The run-time's text for a file error code ("File not found" for 2);
// a code without a text of its own gives "I/O error <code>".
std::string IoErrorText(int code);

// The text as the message box shows it: a full stop is added when the last
// character sorts after ".".
std::string MessageBoxText(std::string text);

}  // namespace wayloom
