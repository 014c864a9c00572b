#pragma once
// The way out of a forked child (a death test's, or a fork of a test) that ran the code
// under test to its normal end. Such a child leaves with _Exit, past the exit handlers it
// shares with its parent, and with them past the leak check: this runs the check first.
// A leak ends the child there, with the sanitizer's report and its failing status.
// Children that end in a raise or a crash leave their own way.
[[noreturn]] void LeaveChild(int status);
