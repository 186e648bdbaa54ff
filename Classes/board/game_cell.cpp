// Cell operations (_gData) and the neighbour scratch array (mGame::setTpos).
#include "game.h"

namespace {

// Makes `node` a child of `parent` at draw order z, moving it from another parent if needed.
void adopt(glint::Node* parent, glint::Node* node, int z) {
    // Lets add_b and add_c take null to empty a cell.
    if (!parent || !node) return;
    if (node->parent() == parent) {
        node->setZOrder(z);
        return;
    }
    // The extra reference keeps the node alive between leaving the old parent and being held by
    // the new one.
    node->retain();
    node->removeFromParent(false);
    parent->addChild(node, z);
    node->release();
}

glint::Node* boardLayerOf(const _gData& c) {
    // A cell without a tile falls back to the current board's layer. With no board either, adopt
    // does nothing and the piece is stored without being placed in the scene.
    if (c.tile && c.tile->parent()) return c.tile->parent();
    return mSaga::ms_target ? mSaga::ms_target->pieceLayer() : nullptr;
}

}  // namespace

void CellMap::setRows(int rows) {
    // Clamped to 0 to 13, so 15 rows become 13. All 128 cells are reset, not just those in use,
    // and their pointers are dropped without removing the sprites.
    rows_ = rows < 0 ? 0 : (rows > BoardLimits::kMaxRows ? BoardLimits::kMaxRows : rows);
    for (int i = 0; i < BoardLimits::kMaxPositions; ++i) {
        cells_[i] = _gData();
        cells_[i].pos = BoardLimits::position(i);
    }
}

bool _gData::playable() const { return tile && tile->flag != PieceFlag::kHoleTile; }

int _gData::getType(bool refresh) {
    if (refresh) type = playable() && piece ? piece->type : PieceKind::kNone;
    return type;
}

void _gData::add_b(mSaga* newPiece) {
    // Putting the same piece back must not take it out of the scene.
    if (piece && piece != newPiece) piece->removeFromParent();
    piece = newPiece;
    type = newPiece ? newPiece->type : PieceKind::kNone;
    adopt(boardLayerOf(*this), newPiece, DrawOrder::kPiece);
}

void _gData::add_c(mSaga* newCover) {
    if (cover && cover != newCover) cover->removeFromParent();
    cover = newCover;
    adopt(boardLayerOf(*this), newCover, DrawOrder::kCover);
}

void _gData::swap_b(_gData& other) {
    // Only the pointers and cached types change. The sprites stay where they are, and state and
    // countdown stay with each cell.
    std::swap(piece, other.piece);
    getType(true);
    other.getType(true);
}

void _gData::reset_pb() {
    if (piece) {
        piece->setPos(pos, false);
        // Lower rows are drawn in front: row 0 gets 19 and row 12 gets 7.
        piece->setZOrder(DrawOrder::kRestingPiece - pos.y);
    }
    getType(true);
}

void _gData::reset_b(bool visible) {
    reset_pb();
    if (!piece) return;
    piece->setVisible(visible);
    piece->setOpacity(255);
    piece->setScale(1.f);
}

void _gData::getFrom612(_gData& source) {
    mSaga* moving = source.piece;
    // With the cell as its own source, clearing the source below would lose the piece.
    if (!moving || &source == this) return;
    if (piece && piece != moving) piece->removeFromParent();
    piece = moving;
    source.piece = nullptr;
    source.state = CellState::kEmpty;
    source.type = PieceKind::kNone;
    state = CellState::kArriving;
    settle = 1;
    type = moving->type;
    // The piece's board position changes at once, while its sprite takes 0.1 s to arrive.
    moving->pos = pos;
    moving->moveTo(mGame::ptp(pos), 0.1f);
    moving->dlock();
}

void _gData::push_b(mSaga* newPiece, bool animated) {
    // Null is ignored here, whereas add_b would empty the cell. The cell's state is left to the
    // caller.
    if (!newPiece) return;
    add_b(newPiece);
    newPiece->setVisible(true);
    newPiece->setOpacity(255);
    newPiece->setScale(1.f);
    newPiece->setPos(pos, animated);
}

void mGame::setTpos(const POS& p, int mask) {
    const int c = p.x, r = p.y;
    if (mask == Neighbourhood::kRow) {
        // Entries start at slot 1, and the limit keeps the last index at 19. Slots past the row's
        // end keep their old contents.
        for (int x = 0; x < gwith && x < 19; ++x) tpos[1 + x] = POS(x, r);
        return;
    }
    if (mask == Neighbourhood::kColumn) {
        for (int y = 0; y < ghigh && y < 19; ++y) tpos[1 + y] = POS(c, y);
        return;
    }
    tpos[5] = p;
    // Tested before the bits, as it means the eight cells two steps away: around (4, 4), slot 2 is
    // (4, 2).
    if (mask == Neighbourhood::kReach) {
        tpos[1] = POS(c - 1, r - 1);
        tpos[2] = POS(c, r - 2);
        tpos[3] = POS(c + 1, r - 1);
        tpos[4] = POS(c - 2, r);
        tpos[6] = POS(c + 2, r);
        tpos[7] = POS(c - 1, r + 1);
        tpos[8] = POS(c, r + 2);
        tpos[9] = POS(c + 1, r + 1);
        return;
    }
    // Low bits name the four sides and high bits the diagonals, so 0x0F fills slots 2, 4, 6 and 8.
    // Slots not named keep old values, and positions may lie off the board.
    if (mask & 0x80) tpos[1] = POS(c - 1, r - 1);
    if (mask & 0x08) tpos[2] = POS(c, r - 1);
    if (mask & 0x40) tpos[3] = POS(c + 1, r - 1);
    if (mask & 0x01) tpos[4] = POS(c - 1, r);
    if (mask & 0x04) tpos[6] = POS(c + 1, r);
    if (mask & 0x10) tpos[7] = POS(c - 1, r + 1);
    if (mask & 0x02) tpos[8] = POS(c, r + 1);
    if (mask & 0x20) tpos[9] = POS(c + 1, r + 1);
}
