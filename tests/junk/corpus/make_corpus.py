#!/usr/bin/env python3
"""Writes the message corpus of the junk tests (CR LF line ends). Run it from this folder after
changing a message; the .eml files are committed. Addresses are from documentation ranges."""
import base64


def word(text, charset, letter="B"):
    data = text.encode(charset)
    if letter == "B":
        return "=?%s?B?%s?=" % (charset, base64.b64encode(data).decode())
    return "=?%s?Q?%s?=" % (charset, "".join(
        "_" if b == 0x20 else (chr(b) if 0x21 <= b < 0x7F and chr(b) not in "=?_" else "=%02X" % b)
        for b in data))


def write(name, headers, body, body_charset="ascii"):
    lines = headers + [""]
    raw = "\r\n".join(lines).encode("ascii") + b"\r\n" + body.replace("\n", "\r\n").encode(body_charset)
    with open(name, "wb") as f:
        f.write(raw)


received_jp = "Received: from mail.example.co.jp (mail.example.co.jp [192.0.2.10])\r\n\tby mx.example.jp with ESMTP id 1A2B3C"
received_cn = "Received: from relay.example.cn (relay.example.cn [198.51.100.20])\r\n\tby mx.example.jp with ESMTP id 4D5E6F"

write("jp_iso2022.eml", [
    "Return-Path: <tanaka@example.co.jp>", received_jp,
    "From: %s <tanaka@example.co.jp>" % word("田中太郎", "iso-2022-jp"),
    "To: taro@example.jp",
    "Subject: %s" % word("会議のお知らせ", "iso-2022-jp"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "X-Mailer: Kitemail Test Mailer 1.0",
], "明日の会議は十時からです。\nよろしくお願いします。\n", "iso-2022-jp")

write("jp_sjis.eml", [
    "Return-Path: <suzuki@example.ne.jp>", received_jp,
    "From: %s <suzuki@example.ne.jp>" % word("鈴木", "shift_jis"),
    "To: taro@example.jp",
    "Subject: %s" % word("見積書の件", "shift_jis"),
    "Content-Type: text/plain; charset=Shift_JIS",
], "お見積もりを添付します。\n", "shift_jis")

write("jp_utf8_ad.eml", [
    "Return-Path: <info@shop.example.com>", received_cn,
    "From: %s <info@shop.example.com>" % word("激安ショップ", "utf-8"),
    "To: taro@example.jp",
    "Subject: %s" % word("【未承諾広告】今だけ半額", "utf-8"),
    "Content-Type: text/plain; charset=utf-8",
    "X-Mailer: BulkMailer Pro",
], "今すぐクリック\n", "utf-8")

write("en_spam.eml", [
    "Return-Path: <deals@bulk.example.net>",
    "Received: from [203.0.113.7] (helo=bulk.example.net)\r\n\tby mx.example.jp with SMTP id 7G8H9I",
    "From: Best Deals <deals@bulk.example.net>",
    "To: taro@example.jp",
    "Subject: Cheap watches for you",
], "Click here to buy cheap watches.\n")

write("en_friend.eml", [
    "Return-Path: <mike@example.org>",
    "Received: from 198.51.100.30 by mx.example.jp with SMTP id 0J1K2L",
    "From: Mike <mike@example.org>",
    "To: taro@example.jp",
    "Subject: Lunch next week?",
], "Are you free for lunch next week?\n")

write("en_unknown_relay.eml", [
    "Return-Path: <noreply@example.com>",
    "Received: from unknown by mx.example.jp with SMTP id 3M4N5O",
    "From: noreply@example.com",
    "To: taro@example.jp",
    "Subject: Your account",
], "Your account needs attention. Body in utf-8 says the sender.\n")
