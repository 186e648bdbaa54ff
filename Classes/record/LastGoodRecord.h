// LastGoodRecord: a copy of the player's record beside the store, written after every save that
// reached the disk, so that a store that is damaged, cut short or gone does not cost the player
// their progress.
//
// The file is small text a person can read and mail to support:
//   orvanta-last-good-record 1
//   crc32 <eight hex digits: CRC-32 (IEEE) of the record's 3,768 bytes>
//   <the record as the store keeps it: Base64, one line>
// It is written whole through a temporary file and a rename (never torn), and read back only
// when the line structure, the length and the checksum all hold.
//
// Depends on: PageData (the record's text form), the engine's file utilities.
#pragma once

#include "PlayerRecord.h"

#include <optional>
#include <string>

class LastGoodRecord {
  public:
    // The file's name, in the data folder beside the store.
    static constexpr const char* kFileName = "LastGoodRecord.txt";

    // The file in the engine's writable directory.
    static std::string path();
    // Writes `record` (byte 808 cleared, as saved); false with the reason in `error`.
    static bool write(const PlayerRecord& record, std::string* error = nullptr);
    // The record the file holds, when it is whole and its checksum holds; otherwise nothing,
    // with what is wrong in `error` (empty when there is no file at all).
    static std::optional<PlayerRecord> read(std::string* error = nullptr);

    // CRC-32 (IEEE 802.3, as zip and PNG use) of the bytes.
    static uint32_t checksum(const void* bytes, size_t size);
};
