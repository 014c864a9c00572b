// Batch files: the header, the UTF-16 index document and the entry records, then every
// entry read out. A malformed batch is documented to raise.
#include "fuzzinput.h"

#include "Strevan/Resources/batchresources.h"

FUZZ_TARGET(batch)
{
    fuzz::InputStream stream(input);
    fuzz::WithDocumentedRaises({"BatchResource : header size mismatch", "BatchResource : mismatched resource count",
                                "BatchResource : resource entry size mismatch"},
                               [&] {
                                   BatchResource batch;
                                   batch.Parse(&stream.Stream());
                                   for (std::int32_t i = 0; i < batch.GetEntryCount(); ++i) {
                                       batch.GetEntryNode(i);
                                       MemoryStream entry(FilePath(""), 0, 0, streamReadable | streamWritable);
                                       batch.ReadEntry(i, &entry);
                                   }
                                   batch.Close();
                               });
}
