// Modal message boxes with one OK button. They go through a replaceable sink so that tests can
// record messages instead of blocking on a dialog.
#pragma once

#include <functional>
#include <string>

using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;

// Shows text under caption and returns once the user has dismissed it (or the sink returned).
void ShowMessageBox(const std::string& caption, const std::string& text);

// Installs sink and returns the previous one; an empty sink restores the real dialog.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
