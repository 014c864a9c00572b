#pragma once
// The texts that name the program: application name, executable name and support
// e-mail (each at most 127 characters), and the build's version text.

// A null text, or one of 128 characters or more, leaves the text empty.
void SetApplicationName(const char* name);
void SetExeName(const char* name);
void SetSupportEmail(const char* email);

const char* GetApplicationName();
const char* GetExeName();
const char* GetSupportEmail();

// "11.09.13.200".
const char* GetVersionText();
