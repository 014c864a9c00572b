#include "Strevan/Common/stringvar.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Common/widetext.h"

#include <algorithm>

namespace {

constexpr std::int32_t expansionRoom = 1025;
constexpr std::int32_t maxExpansionDepth = 64;
// Longer expansions are cut, and so are those that follow more references (empty
// ones too): a few doubling references would otherwise fill the memory or never end.
constexpr std::int32_t maxExpandedLength = 1 << 16;
constexpr std::int32_t maxExpandedReferences = 1 << 12;

std::u16string_view View(const WideString& text) { return {text.data, static_cast<std::size_t>(text.count)}; }

// Counts a user for one scope.
class TableUser {
public:
    TableUser() : table(*StringVarTable::AddUser()) {}
    ~TableUser() { StringVarTable::ReleaseUser(); }
    TableUser(const TableUser&) = delete;
    TableUser& operator=(const TableUser&) = delete;

    StringVarTable& table;
};

// One expansion: the variables whose values are being expanded, outermost first, the
// references followed, and whether the output reached its longest or the references
// their most, so that it was cut.
struct Expansion {
    const StringVarEntry* entries[maxExpansionDepth];
    std::int32_t depth = 0;
    std::int32_t references = 0;
    bool cut = false;

    bool CanEnter(const StringVarEntry* entry) const
    {
        return depth < maxExpansionDepth && std::find(entries, entries + depth, entry) == entries + depth;
    }
};

// Appends as much of the units as the longest expansion leaves room for.
void AppendCapped(const char16_t* units, std::size_t n, Expansion& expansion, WideString& out)
{
    const std::size_t room = static_cast<std::size_t>(maxExpandedLength - out.count);
    if (n > room) {
        n = room;
        expansion.cut = true;
    }
    // Room grows by doubling: many short appends would otherwise copy the text each time.
    const std::int64_t needed = std::int64_t{out.count} + static_cast<std::int64_t>(n) + 1;
    if (needed > out.capacity)
        out.Reserve(static_cast<std::int32_t>(
            std::min<std::int64_t>(std::max<std::int64_t>(needed, 2 * std::int64_t{out.capacity}), maxExpandedLength + 1)));
    out.AppendRange(units, static_cast<std::int32_t>(n));
}

void ExpandInto(StringVarTable& table, std::u16string_view text, Expansion& expansion, WideString& out)
{
    constexpr std::u16string_view opening = u"$(";
    std::size_t copied = 0;
    for (std::size_t at = text.find(opening); at != std::u16string_view::npos && !expansion.cut;
         at = text.find(opening, copied)) {
        AppendCapped(text.data() + copied, at - copied, expansion, out);
        const std::size_t nameStart = at + opening.size();
        const std::size_t close = std::min(text.find(u')', nameStart), text.size());
        if (++expansion.references > maxExpandedReferences) {
            expansion.cut = true;
            break;
        }
        StringVarEntry* entry = table.FindOrAdd(text.substr(nameStart, close - nameStart));
        if (expansion.CanEnter(entry)) {
            expansion.entries[expansion.depth++] = entry;
            ExpandInto(table, View(entry->value), expansion, out);
            --expansion.depth;
        }
        copied = std::min(close + 1, text.size());
    }
    if (!expansion.cut)
        AppendCapped(text.data() + copied, text.size() - copied, expansion, out);
}

// Expands a text from the start of the chain; a too long result is reported once.
void ExpandText(StringVarTable& table, std::u16string_view text, Expansion& expansion, WideString& out)
{
    ExpandInto(table, text, expansion, out);
    if (expansion.cut)
        DebugPrint("ExpandStringVars > expansion cut at %d characters or %d references\n", maxExpandedLength,
                   maxExpandedReferences);
}

// Expands a value; a table variable counts as the first link of the chain.
void ExpandEntry(StringVarTable& table, const StringVarEntry* entry, bool isVariable, WideString& out)
{
    out.Assign(u"");
    Expansion expansion;
    if (isVariable)
        expansion.entries[expansion.depth++] = entry;
    ExpandText(table, View(entry->value), expansion, out);
}

} // namespace

StringVarTable::~StringVarTable()
{
    for (std::int32_t i = 0; i < entries.count; ++i)
        delete entries[i];
}

StringVarEntry* StringVarTable::FindOrAdd(std::u16string_view name)
{
    if (const auto found = index.find(name); found != index.end())
        return found->second;
    auto* entry = new StringVarEntry;
    entry->name.AssignRange(name.data(), static_cast<std::int32_t>(name.size()));
    entries.PushBack(entry);
    // Keyed by the entry's own name, which never changes.
    index.emplace(View(entry->name), entry);
    return entry;
}

StringVarTable* StringVarTable::AddUser()
{
    if (userCount++ == 0)
        instance = new StringVarTable;
    return instance;
}

void StringVarTable::ReleaseUser()
{
    if (userCount == 0)
        return;
    if (--userCount == 0) {
        delete instance;
        instance = nullptr;
    }
}

StringVar::StringVar() : table(StringVarTable::AddUser()), entry(&ownEntry) { expansion.Reserve(expansionRoom); }

StringVar::StringVar(const char16_t* text, bool isVariable) : StringVar()
{
    WideString name;
    if (isVariable && ParseStringVarName(text, name))
        entry = table->FindOrAdd(View(name));
    else
        ownEntry.value.Assign(text);
}

StringVar::StringVar(const StringVar& other) : StringVar() { *this = other; }

StringVar::~StringVar() { StringVarTable::ReleaseUser(); }

StringVar& StringVar::operator=(const StringVar& other)
{
    if (other.entry == &other.ownEntry) {
        ownEntry.name.Assign(other.ownEntry.name);
        ownEntry.value.Assign(other.ownEntry.value);
        entry = &ownEntry;
    } else {
        entry = other.entry;
    }
    return *this;
}

void StringVar::SetValue(const char16_t* text) { entry->value.Assign(text); }

const char16_t* StringVar::GetExpanded()
{
    ExpandEntry(*table, entry, entry != &ownEntry, expansion);
    return expansion.data;
}

bool ParseStringVarName(const char16_t* text, WideString& name)
{
    name.Assign(u"");
    if (!text || text[0] != u'$' || text[1] == 0)
        return false;
    const char16_t* start = text + 2;
    const char16_t* end = start;
    while (*end != 0 && *end != u')')
        ++end;
    name.AssignRange(start, static_cast<std::int32_t>(end - start));
    return name.count > 0;
}

void DefineStringVar(const char16_t* name, const char16_t* value)
{
    WideString reference;
    reference.Format(u"$(%ls)", name);
    StringVar variable(reference.data, true);
    variable.SetValue(value);
}

bool ExpandStringVars(const char16_t* text, WideString& out)
{
    out.Assign(u"");
    if (!text)
        return false;
    TableUser user;
    Expansion expansion;
    ExpandText(user.table, std::u16string_view(text, static_cast<std::size_t>(WideTextLength(text))), expansion, out);
    return true;
}

void ExpandStringVar(const char16_t* name, WideString& out)
{
    WideString reference;
    reference.Format(u"$(%ls)", name);
    StringVar variable(reference.data, true);
    out.Assign(variable.GetExpanded());
}
