#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Checks made before a capture writes anything. Each gives the reason the capture cannot go
// on, or an empty text when it can.

// A prefix is used as the start of a file name in the chosen folder, so it may hold none of
// \ / : * ? " < > | and no control character: "..\x" would write outside the folder and
// "a:b" into an NTFS stream of a file "a". A prefix too long for a file name is refused too.
std::string PrefixFault(const std::string& prefix);

// libjpeg holds pictures of 1 to 65,500 pixels each way.
std::string PictureSizeFault(int width, int height);

// A picture offered on the clipboard is copied whole before it is cropped: one larger than this
// process can hold is refused from its size alone, before any pixel is copied.
std::string CaptureCopyFault(int width, int height);

// The longest prefix, in UTF-16 units, that still leaves room in a file name for the date and
// the number.
constexpr std::size_t LongestPrefix = 200;
// The largest width or height libjpeg can write.
constexpr int LargestJpegSide = 65500;
// The most bytes one copied picture may take (24 bits a pixel): what a DIB's size field holds,
// and in a 32-bit process, which finds no gigabyte in one piece, 512 MB.
constexpr std::uint64_t LargestCaptureBytes =
    sizeof(void*) >= 8 ? std::uint64_t{0x7fffffff} : std::uint64_t{512} << 20;
