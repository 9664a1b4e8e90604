/*
 * Reuses a few plates for a long list by moving those that leave the view to positions about to
 * enter it. SizeContent resets the scroll and fixes the content height; Layout then works from the
 * current scroll and writes new positions back through posIndex. platePixels must be above zero,
 * because Layout divides by it.
 */
#include "home/PlateRecycler.h"

#include <algorithm>

#include "platform/ui/Widgets.h"

namespace PlateRecycler {

void SizeContent(ui::Grid* grid, ui::Node* content, float platePixels, int count) {
    if (!grid || !content) return;
    grid->scroll = 0;
    grid->columns = 1;
    grid->cellSize = {grid->size.x, std::max(grid->size.y, platePixels * static_cast<float>(count))};
    content->size = grid->cellSize;
    grid->Reposition();
}

void Layout(ui::Grid* grid, float platePixels, int count, std::vector<Entry>& entries, const std::string& prefix) {
    if (!grid) return;
    const float view = grid->size.y;
    const float scroll = grid->scroll;
    std::vector<Entry*> shown;
    // The plates cover the positions [base, base + skip) around the view; each keeps its residue
    // modulo skip, so a plate that left the view jumps whole sets of `skip` positions.
    for (Entry& e : entries) {
        int& pos = *e.posIndex;
        const int skip = std::max(1, e.skip);
        int base = static_cast<int>(scroll / platePixels) - 1;
        base = std::max(0, std::min(base, count - skip));
        // Adding skip before the second modulo keeps the offset non-negative for plates before
        // base: with skip 7 and base 4, position 2 gives -2, then 5, so it lands on 9.
        int want = base + ((pos - base) % skip + skip) % skip;
        const bool moved = want != pos;
        pos = want;
        e.root->pos = {0, static_cast<float>(pos) * platePixels};
        // Runs after pos is written, so the refill reads the new position.
        if (moved && e.refill) e.refill();
        const float mid = static_cast<float>(pos) * platePixels - scroll + platePixels * 0.5f;
        e.root->active = pos < count && mid > 0 && mid < view;
        if (e.root->active)
            shown.push_back(&e);
        else if (e.button)
            e.button->Rename(prefix);
    }
    std::sort(shown.begin(), shown.end(), [](const Entry* a, const Entry* b) { return *a->posIndex < *b->posIndex; });
    for (size_t k = 0; k < shown.size(); ++k)
        if (shown[k]->button) shown[k]->button->Rename(prefix + std::to_string(k));
}

}  // namespace PlateRecycler
