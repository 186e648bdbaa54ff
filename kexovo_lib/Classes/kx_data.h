// kexovo data files: blobs in the user-default store, whole-file reads and writes, paths, the
// "kxk!" scrambled file format, Base64 and the shifted Base64 text forms.
//
// Stored formats fixed here (files and store values written by one build are read by every other,
// so none of these constants may ever change):
//   * Blob in the store: standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks) of the
//     bytes; nothing else, no length or checksum. Empty string = no blob.
//   * Scrambled file: the four bytes "kxk!" then the payload, each byte b at payload index i stored
//     as ~(b + K[i % 8]) & 0xFF with K = {19, 5, 43, 14, 33, 9, 55, 26}. The mapping is its own
//     inverse.
//   * Shifted Base64: byte b at index i becomes (b + 3*i + 17) brought into byte range (version 1
//     by subtracting 255, version 2 by subtracting 256, while >= 256), then Base64 without breaks.
//     Version 1 cannot carry the byte 255 (it comes back as 0); version 2 carries every byte.
//
// Decoders are total and lenient: any text decodes to a defined byte string, and a buffer of
// kx_base64_decode_len(text) bytes always holds what kx_base64_decode(out, text) writes.
//
// Index: store blobs | files and paths | scrambler | Base64 | shifted Base64 | compression
#pragma once

#include <cstddef>
#include <string>

// ---------------------------------------------------------------------------------------------
// Blobs in the user-default store

// Stores the Base64 text of the bytes under key (the empty string when length <= 0). Does not
// flush the store. A length beyond kx_base64_max_plain_len stores nothing (the old blob stays).
void kx_data_save(const char* key, const void* bytes, int length);
// Decodes the blob under key into dest: returns its length n when n <= capacity (and writes a 0
// at dest[n] when n < capacity), else 0 with dest untouched. No blob: 0, and dest[0] = 0 when
// capacity > 0.
int kx_data_load(const char* key, void* dest, int capacity);
// kx_data_load for a caller that must tell a store it could not read from one without the blob:
// -1, with dest untouched, when the store could not be read at all; else what kx_data_load gives.
int kx_data_read(const char* key, void* dest, int capacity);

// ---------------------------------------------------------------------------------------------
// Files and paths

// Reads a file (resolved through the search paths) whole. Returns a new[] buffer of size bytes
// plus a terminating 0 the size does not count, or null with size 0 when it cannot be read. Only
// a regular file of at most maxBytes is read (opened without blocking: a FIFO or a device is
// refused at once); 0 means the engine's cap for asset files.
unsigned char* kx_bin_load(const char* name, int* size, size_t maxBytes = 0);
// Writes the bytes to name (absolute: '/' first or ':' second), else to the writable directory
// followed by name, replacing the file. Nothing is written when it cannot be opened.
void kx_bin_dump(const void* bytes, int length, const char* name);
// The full path the search paths give for a relative name.
std::string kx_path_get_read(const char* name);
// name when it is absolute ('/' or '\\' first, or ':' second), else writable directory + name.
std::string kx_path_get_write(const char* name);

// ---------------------------------------------------------------------------------------------
// Scrambler ("kxk!" files)

// True when the buffer is longer than 3 bytes and starts with "kxk!".
bool __kx_is_encrypted(const void* buffer, int length);
// Scrambles length bytes in place, key index from 0; returns buffer. Length <= 0 does nothing.
void* __kx_encrypt(void* buffer, int length);
// The same mapping as __kx_encrypt (it is its own inverse).
void* __kx_decrypt(void* buffer, int length);
// A new[] array of length + 4 bytes: "kxk!" and the scrambled copy of the bytes.
unsigned char* __kx_encrypt_new(const void* bytes, int length);

// ---------------------------------------------------------------------------------------------
// Base64

// Output buffer size for n plain bytes: text, a CR LF per 57 bytes, terminator and spare.
// 0 for n above kx_base64_max_plain_len, which kx_base64_encode refuses.
int kx_base64_encode_len(int n);
// Largest plain length kx_base64_encode accepts (its buffer size must fit an int).
constexpr int kx_base64_max_plain_len = 1500000000;
// Standard Base64 with '=' padding into out (kx_base64_encode_len(length) bytes); with line
// breaks, CR LF after every 19th group (76 characters a line). Returns the characters written
// including the terminator; 0 (nothing written) for a length beyond kx_base64_max_plain_len.
int kx_base64_encode(char* out, const void* bytes, int length, bool lineBreaks);
// Output buffer size that kx_base64_decode(out, text) never exceeds.
int kx_base64_decode_len(const char* text);
// Decodes up to the first character that is neither alphabet nor white space ('=' and the
// terminator end the text); white space is skipped, a trailing group of 2 or 3 characters gives
// 1 or 2 bytes, a single one nothing. Returns the bytes written. A null text decodes to nothing.
int kx_base64_decode(void* out, const char* text);

// ---------------------------------------------------------------------------------------------
// Shifted Base64 (text kept or exchanged by the platform, advert and privacy parts)

std::string kxBase64Encode(const void* bytes, int length);
std::string kxBase64EncodeV2(const void* bytes, int length);
// Inverse of kxBase64Encode (the result may hold zero bytes).
std::string kxBase64Decode(const std::string& text);
// Inverse of kxBase64EncodeV2.
std::string kxBase64DecodeV2(const std::string& text);

// ---------------------------------------------------------------------------------------------
// Compression (inert: nothing compresses; kept for callers of the entry points)

int kx_zip(const void* src, int srcLength, void* dest, int destLength);
int kx_unzip(const void* src, int srcLength, void* dest, int destLength);
