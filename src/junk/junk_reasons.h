// The reasons the junk log gives, in code page 932 (the text in each comment).
#pragma once

namespace kitemail::junk_reason {

inline constexpr char kNotJapanese[] =
    "[\x93\xFA\x96\x7B\x8C\xEA\x88\xC8\x8A\x4F] ";  // [日本語以外]
inline constexpr char kForeignServer[] =
    "[\x93\xFA\x96\x7B\x83\x54\x81\x5B\x83\x6F\x88\xC8\x8A\x4F] Country=";  // [日本サーバ以外]
inline constexpr char kInSubject[] = "[Sublect\x82\xC9\x81\x75";            // [Sublectに「
inline constexpr char kInHeader[] = "[\x83\x77\x83\x62\x83\x5F\x82\xC9\x81\x75";  // [ヘッダに「
inline constexpr char kByMailer[] =
    "[\x83\x81\x81\x5B\x83\x89\x81\x5B\x82\xAA\x81\x75";  // [メーラーが「
inline constexpr char kInSender[] =
    "[\x8D\xB7\x82\xB5\x8F\x6F\x82\xB5\x96\xBC\x82\xC9\x81\x75";           // [差し出し名に「
inline constexpr char kInBody[] = "[\x96\x7B\x95\xB6\x82\xC9\x81\x75";     // [本文に「
inline constexpr char kContains[] = "\x81\x76\x82\xF0\x8A\xDC\x82\xDE] ";  // 」を含む]

}  // namespace kitemail::junk_reason
