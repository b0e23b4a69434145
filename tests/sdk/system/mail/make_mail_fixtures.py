#!/usr/bin/python3
"""Writes the mail reader's fixtures: messages made by Python's email package
(NAME.eml, CR LF lines as a POP3 server hands them over) and what the same
package reads from each (NAME.expect), in the form the reader's test
compares: one line per field, texts as hex of their code page 1252 bytes
('?' for what it lacks), the body's line ends as CR LF without the last one.

    make_mail_fixtures.py FOLDER
"""
import email
import email.policy
import os
import sys
from email.message import EmailMessage
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

SMTP = email.policy.SMTP


def local(text):
    return text.encode("cp1252", errors="replace").hex()


def qp_utf8():
    m = EmailMessage(policy=SMTP)
    m["From"] = "Jörg Müller <joerg@example.test>"
    m["To"] = "Ann <ann@example.test>, bob@example.test"
    m["Subject"] = "Grüße aus Köln Ω"
    m["X-Priority"] = "1 (Highest)"
    m.set_content("Grüße, naïve café Ω\nsecond line\n", charset="utf-8", cte="quoted-printable")
    return m.as_bytes()


def rfc2231_name():
    m = EmailMessage(policy=SMTP)
    m["From"] = "sender@example.test"
    m["To"] = "you@example.test"
    m["Subject"] = "Files"
    m["X-Priority"] = "5"
    m.set_content("See the files.\n")
    m.add_attachment(b"first file\x00\xff", maintype="application", subtype="octet-stream",
                     filename="résumé 2024.bin")
    m.add_attachment("plain text file\n", filename="notes.txt")
    return m.as_bytes()


def continued_name():
    # Sections of an extended name, as some mailers write long names.
    return (b"From: a@example.test\r\nTo: b@example.test\r\nSubject: sections\r\n"
            b"MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XYZ\"\r\n\r\n"
            b"preamble\r\n--XYZ\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nbody text\r\n"
            b"--XYZ\r\nContent-Type: application/octet-stream\r\n"
            b"Content-Disposition: attachment;\r\n filename*0*=utf-8''caf%C3%A9%20;\r\n filename*1=\"long name.dat\"\r\n"
            b"Content-Transfer-Encoding: base64\r\n\r\nAAECAwQF\r\n--XYZ--\r\nepilogue\r\n")


def nested_alternatives():
    outer = MIMEMultipart("mixed")
    outer["From"] = "\"Doe, Jane\" <jane@example.test>"
    outer["To"] = "team@example.test"
    outer["Subject"] = "Nested"
    alternative = MIMEMultipart("alternative")
    alternative.attach(MIMEText("plain version\nline 2\n", "plain", "utf-8"))
    related = MIMEMultipart("related")
    related.attach(MIMEText("<p>html version</p>\n", "html", "utf-8"))
    picture = MIMEApplication(bytes(range(256)), "octet-stream")
    picture.add_header("Content-Disposition", "inline", filename="bytes.bin")
    related.attach(picture)
    alternative.attach(related)
    outer.attach(alternative)
    report = MIMEApplication(b"%PDF-1.4 not really\r\n", "pdf")
    report.add_header("Content-Disposition", "attachment", filename="report.pdf")
    outer.attach(report)
    return outer.as_bytes(policy=SMTP)


def folded_headers():
    m = EmailMessage(policy=SMTP)
    m["From"] = "folder@example.test"
    m["To"] = ", ".join("person%d@example.test" % i for i in range(8))
    m["Subject"] = "A subject long enough that the generator folds it over more than one line of the header " * 2
    m.set_content("folded\n")
    return m.as_bytes()


def no_mime():
    return (b"From: Old Style <old@example.test>\r\nTo: new@example.test (New Person)\r\n"
            b"Subject: no MIME\r\nX-Priority: 3\r\n\r\nHello\r\n.\r\nWorld\r\n")


def with_cc():
    m = EmailMessage(policy=SMTP)
    m["From"] = "a@example.test"
    m["To"] = "to@example.test"
    m["Cc"] = "Cee One <cc1@example.test>, cc2@example.test"
    m["Subject"] = "=?iso-8859-1?q?Caf=E9?= =?iso-8859-1?q?_cr=E8me?="
    m.set_content("<b>bold caf\u00e9</b>\n", subtype="html", charset="iso-8859-1", cte="base64")
    return m.as_bytes()


FIXTURES = {
    "qp_utf8": qp_utf8, "rfc2231_name": rfc2231_name, "continued_name": continued_name,
    "nested_alternatives": nested_alternatives, "folded_headers": folded_headers, "no_mime": no_mime,
    "with_cc": with_cc,
}


def body_text(part):
    payload = part.get_payload(decode=True) or b""
    charset = part.get_content_charset() or "us-ascii"
    # Text labelled ISO-8859-1 is read as Windows-1252, as browsers read it.
    if charset in ("us-ascii", "iso-8859-1", "latin1", "latin-1"):
        charset = "cp1252"
    text = payload.decode(charset, errors="replace")
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    if text.endswith("\r\n"):
        text = text[:-2]
    return text


def expectations(raw):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    lines = []
    senders = message["From"].addresses if message["From"] else ()
    for address in senders[:1]:
        lines.append("sender %s %s" % (local(address.addr_spec), local(address.display_name)))
    for field in ("To", "Cc"):
        if message[field]:
            for address in message[field].addresses:
                lines.append("recipient %s %s" % (local(address.addr_spec), local(address.display_name)))
    lines.append("subject " + local(str(message["Subject"] or "")))
    priority = str(message["X-Priority"] or "3")[:1]
    lines.append("priority %d" % (2 if priority in "12" else 0 if priority in "45" else 1))
    lines.append("header " + raw.split(b"\r\n\r\n", 1)[0].hex() + "0d0a")
    body = None
    for part in message.walk():
        if part.is_multipart():
            continue
        name = part.get_filename()
        if name is not None or part.get_content_disposition() == "attachment":
            payload = part.get_payload(decode=True) or b""
            if payload:
                lines.append("file %s %s" % (local(name or ""), payload.hex()))
            continue
        if body is None and part.get_content_maintype() == "text":
            body = part
    if body is not None:
        lines.append("html %d" % (body.get_content_type() == "text/html"))
        lines.append("body " + local(body_text(body)))
    return "".join(line + "\n" for line in lines)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, make in FIXTURES.items():
        raw = make()
        assert b"\n" not in raw.replace(b"\r\n", b""), name
        with open(os.path.join(folder, name + ".eml"), "wb") as out:
            out.write(raw)
        with open(os.path.join(folder, name + ".expect"), "w") as out:
            out.write(expectations(raw))


if __name__ == "__main__":
    main()
