/*
 * Turns a text recipe into binary camera flights. MakeFlights first has ReadFlights parse and
 * check the whole recipe into memory, with FlightKeyRecord encoding each key line, and only then
 * writes one file per flight. A mistake on the last line therefore leaves the media folder
 * untouched.
 */
#include "flightrecipe.h"

#include "recipe.h"

#include <bit>
#include <string>

namespace {

constexpr double farthest = 1e7;
constexpr double fullTurns = 64; // radians either way

struct FlightOrder {
    std::string path;
    std::vector<std::uint8_t> bytes;
    // Points into the lines given to ReadFlights and is valid only as long as they are;
    // MakeFlights passes a temporary, so its loop must not rely on it.
    const RecipeLine* start;
};

// Emits the lowest byte first whatever the host's byte order: 1.0 is 0x3F800000 and becomes 00 00
// 80 3F.
void AppendFloat(std::vector<std::uint8_t>& bytes, double value)
{
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

std::vector<FlightOrder> ReadFlights(const std::vector<RecipeLine>& lines)
{
    std::vector<FlightOrder> flights;
    for (const RecipeLine& line : lines) {
        if (line.Keyword() == "flight") {
            line.ExpectFields(2, "flight <path.cinematic>");
            FlightOrder flight{line.Path(1, {".cinematic"}), {}, &line};
            for (const FlightOrder& made : flights)
                if (made.path == flight.path)
                    line.Fail("\"" + flight.path + "\" is made twice in this recipe");
            flights.push_back(flight);
        } else if (line.Keyword() == "key") {
            if (flights.empty())
                line.Fail("a key before any flight");
            const std::vector<std::uint8_t> record = FlightKeyRecord(line);
            flights.back().bytes.insert(flights.back().bytes.end(), record.begin(), record.end());
        } else {
            line.Fail("unknown statement \"" + line.Keyword() + "\" (flight, key)");
        }
    }
    // This has to wait for the last line, since keys follow their flight.
    for (const FlightOrder& flight : flights)
        if (flight.bytes.empty())
            flight.start->Fail("\"" + flight.path + "\" has no key");
    return flights;
}

} // namespace

std::vector<std::uint8_t> FlightKeyRecord(const RecipeLine& line)
{
    // The count includes the keyword: key and seven numbers, which with two zeros make nine
    // floats, 36 bytes.
    line.ExpectFields(8, "key <px> <py> <pz> <ax> <ay> <az> <focal>");
    std::vector<std::uint8_t> bytes;
    for (std::size_t field = 1; field <= 3; ++field)
        AppendFloat(bytes, line.Number(field, -farthest, farthest));
    for (std::size_t field = 4; field <= 6; ++field)
        AppendFloat(bytes, line.Number(field, -fullTurns, fullTurns));
    AppendFloat(bytes, 0);
    AppendFloat(bytes, 0);
    AppendFloat(bytes, line.Number(7, 1, farthest));
    return bytes;
}

void MakeFlights(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder)
{
    for (const FlightOrder& flight : ReadFlights(ReadRecipe(recipe)))
        WriteMediaFile(mediaFolder / flight.path, flight.bytes);
}
