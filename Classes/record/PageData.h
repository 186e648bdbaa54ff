// PageData: the owner of the player's record and its one stored copy.
//
// The record is one Base64 blob under the key "data" of the user-default store. load() takes a
// blob only when it decodes to exactly 3,768 bytes (anything else gives the defaults of a new
// player); save() writes it and flushes the store, so the record is on disk when save() returns
// and a kill at any moment leaves the last completed save. The process-wide instance saves once
// more when it is released at the end of the program.
//
// A store that cannot be read is not an empty store. While it cannot be read (locked by another
// program, an I/O error, a file this process may not read) the game plays on a new player's
// record in memory and never saves it: every save() first tries to read the store again, and
// once it can, a whole stored record found there becomes the record again (the one played in
// memory is dropped), while none found lets the one in memory be saved. A stored value that is
// not a whole record still gives a new player, as before, but it is first kept under
// kDamagedKey (once: a later damaged value never replaces the first), so it can be recovered by
// hand. The player is told once per kind of trouble, in a message box: the record cannot be
// read, progress will not be kept (the store can only be read), a save failed (what failed, in
// words: a full disk, another program holding the file, the file gone; it is tried again at
// the next one).
//
// Beside the store lives the last good record (LastGoodRecord.h), written after every save that
// reached the disk. A store that can be read but holds no whole record (a damaged file moved
// aside, a damaged value, a file cut short or gone) starts from it instead of from a new
// player, and is saved whole again at the next save. A store whose folder another game owns
// (folder_lock.h) is read but never written: that game's record is shown, and nothing of this
// one is saved. Each of these is told once, on the title page (takeNotice), and logged with
// its detail.
//
// Depends on: PlayerRecord.h (the stored layout), the framework's blob store (kx_data_save /
// kx_data_load) and the engine's user-default store.
#pragma once

#include "PlayerRecord.h"

#include "glint/ref.h"

#include <string>

class PageData : public glint::Ref {
  public:
    // Key of the record in the user-default store.
    static constexpr const char* kStoreKey = "data";
    // Where a stored value that is not a whole record is kept before a new player replaces it.
    static constexpr const char* kDamagedKey = "data.damaged";
    // Title of the message boxes that tell the player about trouble with the store.
    static constexpr const char* kTroubleTitle = "Saved progress";

    // The process-wide instance, created and loaded on first use.
    static PageData* shareInstance();
    // The player's record; the only way the screens and the board reach it.
    static PlayerRecord* shareData();
    // Saves and drops the process-wide instance (the next shareInstance() loads again); the
    // framework's exit hooks call it when the program ends.
    static void purgeInstance();
    // Tools and tests that must not touch the player's save: the process-wide instance starts
    // afresh with the defaults, and it and every later one neither load nor save.
    static void useMemoryOnly();

    // Reads the stored record; the defaults unless the stored blob is a whole record.
    void load();
    // Writes the record and flushes the store to disk (nothing while the store cannot be read).
    void save();
    // False while the stored record could not be read: the record is then a stand-in that is
    // never saved.
    bool stored() const { return !m_unread; }
    // Overwrites the record with the defaults of a new player.
    void reset();
    // What the player is to be told about the saved progress on the title page: a record
    // brought back from the last good copy, one lost, or a folder another game owns. Given once
    // (empty afterwards, and when there is nothing to tell).
    std::string takeNotice();
    // Title of the notice and of the message boxes about the store.
    static constexpr const char* kNoticeTitle = kTroubleTitle;

    PlayerRecord& record() { return m_data; }

    // The Base64 text save() would store for `record` (byte 808 cleared first).
    static std::string encode(PlayerRecord& record);
    // Decodes stored text by load()'s rules into `out`; false (out untouched) unless the text is
    // a whole record.
    static bool decode(const std::string& text, PlayerRecord& out);

    PageData();
    ~PageData() override;
    PageData(const PageData&) = delete;
    PageData& operator=(const PageData&) = delete;

  private:
    // What the player is told about, once each.
    enum Trouble : unsigned { kUnreadable = 1, kNotKept = 2, kNotSaved = 4 };

    bool readAgain();
    // Keeps a stored value that is not a whole record under kDamagedKey; whether there was one.
    bool keepDamagedValue();
    // Starts from the last good record (the store holds none); `damaged`: it held a damaged one.
    void restoreLastGood(bool damaged);
    void warn(Trouble trouble);
    static const char* notSavedText();

    PlayerRecord m_data;
    bool m_persistent = true;
    bool m_unread = false;
    unsigned m_warned = 0;
    std::string m_notice;
};
