// The core library's process-wide state: the random generator, unseeded, and the string
// variables, every one empty as before it was defined.
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset coreLibraryReset(RESET_LAYER, [] {
    globalRng = RNGTwister();
    // Handles may point at the entries, which stay.
    if (StringVarTable* table = StringVarTable::instance)
        for (std::int32_t i = 0; i < table->entries.count; ++i)
            table->entries[i]->value.Assign(u"");
});
} // namespace
