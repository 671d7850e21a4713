/*
 * Puts a one-page PDF together as bytes: first the text commands of the page, then five numbered
 * objects, then the cross-reference table and the trailer. The order counts, because stream length
 * and offsets are measured on bytes already built. References such as 4 0 R are written by hand
 * and rely on the position in the object list, where the first entry is object 1.
 */
#include "demo_pdf.h"

#include <QList>

namespace quorvel::test {

namespace {

// A text in the PDF's WinAnsi encoding, as a literal string.
QByteArray pdfText(const QString &s)
{
    QByteArray t;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // Unescaped, a bracket in the text could end the literal string early.
        if (u == u'\\' || u == u'(' || u == u')')
            t += '\\';
        // From U+00A0 to U+00FF the WinAnsi code equals the Unicode one, so "ä" or "·" passes as
        // one byte.
        if (u < 0x100)
            t += char(u);
        else if (u == u'–')
            t += '\x96';
        else if (u == u'—')
            t += '\x97';
        else if (u == u'€')
            t += '\x80';
        else if (u == u'…')
            t += '\x85';
        else if (u == u'„')
            t += '\x84';
        else if (u == u'“')
            t += '\x93';
        else
            t += '?';
    }
    return t;
}

} // namespace

QByteArray demoPdf(const QString &titel, const QStringList &zeilen)
{
    QByteArray inhalt = "BT /F1 18 Tf 60 770 Td (" + pdfText(titel) + ") Tj ET\n";
    int y = 730;
    for (const QString &zeile : zeilen) {
        inhalt += "BT /F1 11 Tf 60 " + QByteArray::number(y) + " Td (" + pdfText(zeile) + ") Tj ET\n";
        y -= 18;
    }
    const QList<QByteArray> objekte{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(inhalt.size()) + " >>\nstream\n" + inhalt + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> stellen;
    for (qsizetype i = 0; i < objekte.size(); ++i) {
        stellen.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objekte.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objekte.size() + 1) + "\n0000000000 65535 f \n";
    // The format wants 20 bytes per entry, so the blank before the newline must stay.
    for (const qsizetype stelle : stellen)
        pdf += QByteArray::number(stelle).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objekte.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace quorvel::test
