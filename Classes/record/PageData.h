// PageData: the owner of the player's record and its one stored copy.
//
// The record is one Base64 blob under the key "data" of the user-default store. load() takes a
// blob only when it decodes to exactly 3,768 bytes (anything else gives the defaults of a new
// player); save() writes it and flushes the store, so the record is on disk when save() returns
// and a kill at any moment leaves the last completed save. The process-wide instance saves once
// more when it is released at the end of the program.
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
    // Writes the record and flushes the store to disk.
    void save();
    // Overwrites the record with the defaults of a new player.
    void reset();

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
    PlayerRecord m_data;
    bool m_persistent = true;
};
