#pragma once
// Named texts in one process-wide table. A value may refer to other variables as
// "$(Name)"; references are expanded, recursively, whenever a text is fetched. Unknown
// names expand to the empty text and are added, empty, to the table.
//
// The table lives while it has users: every StringVar is one, and so is each call of
// ExpandStringVars. It is made with the first user and deleted, with every
// definition, when the last one goes. Only the main thread uses string variables.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

struct StringVarEntry {
    WideString name;  // compared exactly
    WideString value; // as defined, unexpanded
};

class StringVarTable {
public:
    MemPodPool<StringVarEntry*> entries; // owned, in order of creation
    // The entries by name: a table of thousands is looked up at every reference.
    std::unordered_map<std::u16string_view, StringVarEntry*> index;

    StringVarTable() = default;
    ~StringVarTable();
    StringVarTable(const StringVarTable&) = delete;
    StringVarTable& operator=(const StringVarTable&) = delete;

    // The first entry of exactly this name; without one, a new empty entry.
    StringVarEntry* FindOrAdd(std::u16string_view name);

    static inline StringVarTable* instance = nullptr;
    static inline std::int32_t userCount = 0; // never negative

    // Counts a user (making the table for the first one) and returns the table.
    static StringVarTable* AddUser();
    // Uncounts one; the last one deletes the table.
    static void ReleaseUser();
};

// A handle that names one variable of the table or holds a literal text of its own.
class StringVar {
public:
    StringVarTable* table;  // the table at construction
    StringVarEntry* entry;  // a table entry (shared) or &ownEntry
    StringVarEntry ownEntry;
    WideString expansion;   // the last result of GetExpanded

    StringVar();
    // Names the variable when isVariable is set and the text is a reference "$(Name)"
    // (made empty when absent); otherwise holds the text as a literal.
    StringVar(const char16_t* text, bool isVariable);
    StringVar(const StringVar& other);
    ~StringVar();
    // A literal is copied; a variable is shared.
    StringVar& operator=(const StringVar& other);

    // Sets the value of the bound entry: every handle on the variable sees it.
    void SetValue(const char16_t* text);
    // The value with its references expanded; valid until the next call on this handle.
    const char16_t* GetExpanded();
};

// name = the text from its third unit up to the first ')' (or the end) when the text
// begins with '$'. True when that name is not empty.
bool ParseStringVarName(const char16_t* text, WideString& name);

// Sets the variable's value, making the variable when absent.
void DefineStringVar(const char16_t* name, const char16_t* value);

// out = text with every "$(Name)" replaced by the expansion of that variable's value
// (a reference left open runs to the end of the text). A variable met again on the
// chain of references being expanded gives the empty text, and so does any reference
// nested deeper than 64. False only for a null text.
bool ExpandStringVars(const char16_t* text, WideString& out);

// out = the expansion of the variable's value.
void ExpandStringVar(const char16_t* name, WideString& out);
