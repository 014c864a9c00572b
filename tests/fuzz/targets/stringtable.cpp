// The string table, decoded as the game decodes it, then its first variables and the
// whole text expanded through their references. A handful of variables is enough: the
// fuzzer chooses which come first, and a variable that reaches the expansion's cut
// costs thousands of look-ups.
#include "fuzzinput.h"

#include "Game/core/startupconfig.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/textdecoder.h"

FUZZ_TARGET(stringtable)
{
    const StringVar keeper; // the table lives for this input only
    fuzz::InputStream bytes(input);
    MemoryStream decoded(FilePath(""), static_cast<std::int32_t>(2 * input.size() + 2), 0,
                         streamReadable | streamWritable);
    DecodeTextToMemory(bytes.Stream(), decoded);
    WideString strings;
    strings.AssignRange(reinterpret_cast<const char16_t*>(decoded.Bytes()), decoded.GetSize() / 2);
    ParseStringTable(strings);

    const StringVarTable& table = *StringVarTable::instance;
    WideString out;
    constexpr std::int32_t variablesExpanded = 8;
    for (std::int32_t i = 0; i < table.entries.count && i < variablesExpanded; ++i) {
        WideString name(table.entries[i]->name);
        ExpandStringVar(name.data, out);
    }
    ExpandStringVars(strings.data, out);
}
