#pragma once
// The way out of a forked child (a death test's, or a fork of a test) that ran the code
// under test to its normal end. Such a child leaves with _Exit, past the exit handlers it
// shares with its parent, and with them past the report of the handles still open and the
// leak check: this runs both first. The handles named are those the child opened (those
// it inherited are its parent's); the leak check's report also holds any block the parent
// had lost before the fork, which the parent's own check reports too. A leak ends the
// child there, with the sanitizer's report and its status.
// Children that end in a raise or a crash leave their own way.
[[noreturn]] void LeaveChild(int status);
