/*
 * Splits a picture into connected groups of non-clear pixels and measures each one. The first pass
 * cuts every row into runs and joins each run to those it touches in the row above, as a
 * union-find forest kept in joinedTo. The second folds each run into the piece of its root, and
 * the last adds colours and the stroke test to pieces that are big enough. Pieces come out ordered
 * by root, which is the piece's last run in reading order.
 */
#include "content/picturepieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

namespace {

// A row's stretch of pixels with some opacity, and the stretch it is joined to.
struct PieceRun {
    int y, left, right;
    std::size_t joinedTo;
};

} // namespace

std::vector<PicturePiece> PiecesOfPicture(const ReferencePicture& picture)
{
    const auto pixelAt = [&picture](int x, int y) {
        return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    };
    const auto opaque = [&picture, &pixelAt](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height && pixelAt(x, y)[3] != 0;
    };
    std::vector<PieceRun> runs;
    const auto root = [&runs](std::size_t run) {
        // Points each visited run at its grandparent on the way up, which keeps later lookups
        // short.
        while (runs[run].joinedTo != run)
            run = runs[run].joinedTo = runs[runs[run].joinedTo].joinedTo;
        return run;
    };
    std::size_t aboveFrom = 0, aboveTo = 0; // the runs of the row above
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t rowFrom = runs.size();
        for (int x = 0; x < picture.width;) {
            if (pixelAt(x, y)[3] == 0) {
                ++x;
                continue;
            }
            PieceRun run{y, x, x, runs.size()};
            while (x < picture.width && pixelAt(x, y)[3] != 0)
                ++x;
            run.right = x;
            runs.push_back(run);
            // Since right is one past the run, <= lets corners touch: an upper run from 2 to 5
            // covers pixels 2, 3 and 4, and a new one starting at 5 meets it diagonally. The new
            // run becomes the root, so the two arms of a U end as one piece.
            for (std::size_t upper = aboveFrom; upper < aboveTo; ++upper)
                if (runs[upper].left <= run.right && run.left <= runs[upper].right)
                    runs[root(upper)].joinedTo = root(runs.size() - 1);
        }
        aboveFrom = rowFrom;
        aboveTo = runs.size();
    }
    std::map<std::size_t, PicturePiece> pieces; // by root run
    std::map<std::size_t, std::vector<std::size_t>> runsOf;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const PieceRun& run = runs[r];
        const std::size_t at = root(r);
        runsOf[at].push_back(r);
        const auto [found, fresh] = pieces.try_emplace(at);
        PicturePiece& piece = found->second;
        if (fresh)
            piece.left = run.left, piece.right = run.right, piece.top = run.y, piece.bottom = run.y + 1;
        piece.left = std::min(piece.left, run.left), piece.right = std::max(piece.right, run.right);
        piece.top = std::min(piece.top, run.y), piece.bottom = std::max(piece.bottom, run.y + 1);
        piece.pixels += run.right - run.left;
    }
    const auto deep = [&opaque](int x, int y) {
        for (int dy = -strokeDepth; dy <= strokeDepth; ++dy)
            for (int dx = -strokeDepth; dx <= strokeDepth; ++dx)
                if (!opaque(x + dx, y + dy))
                    return false;
        return true;
    };
    std::vector<PicturePiece> all;
    std::vector<std::uint32_t> colours;
    for (auto& [at, piece] : pieces) {
        if (piece.OfPictureSize()) {
            colours.clear();
            for (const std::size_t r : runsOf[at])
                for (int x = runs[r].left; x < runs[r].right; ++x) {
                    const std::uint8_t* pixel = pixelAt(x, runs[r].y);
                    // The cast comes first because a byte promotes to int, where 255 shifted by 24
                    // would not fit.
                    colours.push_back(static_cast<std::uint32_t>(pixel[0]) << 24 | pixel[1] << 16 | pixel[2] << 8 |
                                      pixel[3]);
                }
            piece.colours = CoarseColoursOf(colours);
            const auto deepRun = [&](std::size_t r) {
                for (int x = runs[r].left; x < runs[r].right; ++x)
                    if (deep(x, runs[r].y))
                        return true;
                return false;
            };
            // Slab() is asked first, so the 5 by 5 look round each pixel is spent on slabs only.
            piece.stroke = piece.colours.Slab() && std::none_of(runsOf[at].begin(), runsOf[at].end(), deepRun);
        }
        all.push_back(piece);
    }
    return all;
}
