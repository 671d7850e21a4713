/*
 * Splits a multipart/form-data body into its parts. leseFormulardaten takes the boundary from the
 * content type, walks from delimiter to delimiter and reads each part's headers; formularParameter
 * serves both the boundary and the name and filename of a part. Input that breaks off ends the
 * walk, and the parts read so far are returned.
 */
#include "formulardaten.h"

#include <optional>

namespace quorvel::test {

namespace {

// The value of parameter `name` in a header value like `form-data; name="a"; filename="b.png"`
// or `multipart/form-data; boundary="x y"`; quoted values may contain ';' and '\"'.
std::optional<QByteArray> formularParameter(const QByteArray &wert, const QByteArray &name)
{
    qsizetype i = wert.indexOf(';');
    while (i >= 0 && i < wert.size()) {
        // At this point i stands on a ';'. For `form-data; name="a"` it goes from 9 past the blank
        // to 11, the '=' is at 15, and the key is the 4 bytes between.
        ++i;
        while (i < wert.size() && (wert[i] == ' ' || wert[i] == '\t'))
            ++i;
        const qsizetype gleich = wert.indexOf('=', i);
        if (gleich < 0)
            return std::nullopt;
        const qsizetype semikolon = wert.indexOf(';', i);
        if (semikolon >= 0 && semikolon < gleich) {
            i = semikolon; // a parameter without value
            continue;
        }
        const QByteArray schluessel = wert.mid(i, gleich - i).trimmed().toLower();
        i = gleich + 1;
        QByteArray inhalt;
        if (i < wert.size() && wert[i] == '"') {
            for (++i; i < wert.size() && wert[i] != '"'; ++i) {
                // A backslash is dropped and the byte after it taken literally, so an escaped
                // quote does not end the value.
                if (wert[i] == '\\' && i + 1 < wert.size())
                    ++i;
                inhalt += wert[i];
            }
            i = wert.indexOf(';', i);
        } else {
            const qsizetype ende = wert.indexOf(';', i);
            inhalt = wert.mid(i, ende < 0 ? -1 : ende - i).trimmed();
            // Without a further ';' this is -1, which ends the loop.
            i = ende;
        }
        if (schluessel == name)
            return inhalt;
    }
    return std::nullopt;
}

} // namespace

QList<FormularTeil> leseFormulardaten(const QByteArray &inhaltstyp, const QByteArray &body)
{
    QList<FormularTeil> teile;
    const auto grenze = formularParameter(inhaltstyp, "boundary");
    if (!grenze || grenze->isEmpty())
        return teile;
    const QByteArray trenner = "--" + *grenze;
    // Either the body opens with the delimiter, or text before it is skipped up to the first
    // delimiter at a line start.
    qsizetype pos = body.startsWith(trenner) ? 0 : body.indexOf("\r\n" + trenner);
    if (pos < 0)
        return teile;
    pos = body.indexOf(trenner, pos) + trenner.size();
    for (;;) {
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        const qsizetype anfang = body.indexOf("\r\n", pos);
        const qsizetype ende = body.indexOf("\r\n" + trenner, pos);
        if (anfang < 0 || ende < 0)
            break;
        // The CRLF before the next delimiter belongs to the delimiter, so it is left out of the
        // part.
        const QByteArray roh = body.mid(anfang + 2, ende - anfang - 2);
        const qsizetype leerzeile = roh.startsWith("\r\n") ? 0 : roh.indexOf("\r\n\r\n");
        FormularTeil teil;
        const QByteArray kopf = leerzeile < 0 ? roh : roh.left(leerzeile);
        // A part without headers starts with the blank line itself, so 2 bytes are skipped instead
        // of 4.
        teil.daten = leerzeile < 0 ? QByteArray() : roh.mid(leerzeile + (leerzeile == 0 ? 2 : 4));
        for (const QByteArray &zeile : kopf.split('\n')) {
            const qsizetype doppelpunkt = zeile.indexOf(':');
            if (doppelpunkt < 0)
                continue;
            const QByteArray name = zeile.left(doppelpunkt).trimmed().toLower();
            const QByteArray wert = zeile.mid(doppelpunkt + 1).trimmed();
            if (name == "content-type") {
                teil.typ = wert;
            } else if (name == "content-disposition") {
                teil.name = QString::fromUtf8(formularParameter(wert, "name").value_or(QByteArray()));
                teil.dateiname = QString::fromUtf8(formularParameter(wert, "filename").value_or(QByteArray()));
            }
        }
        teile.append(teil);
        pos = ende + 2 + trenner.size();
    }
    return teile;
}

} // namespace quorvel::test
