/*
 * Builds one large positions answer as JSON text and hands out the same bytes on each call. The
 * benchmarks that read the positions and those that show them in the editor share it, so their
 * times rest on equal data. The lines come first, then the totals, then the availability of the
 * articles the lines name.
 */
#pragma once

#include <QByteArray>

namespace quorvel::bench {

// A positions answer of 2,000 lines as a project's server sends it: articles with their
// availability, services with decimal quantities, sale lines, kits with parts, headings and
// free text, numbers partly as German texts.
inline const QByteArray &positionenListe()
{
    static const QByteArray json = [] {
        QByteArray text = "{\"positionen\":[";
        QByteArray verfuegbarkeit;
        for (int i = 0; i < 2000; ++i) {
            if (i > 0)
                text += ',';
            const QByteArray n = QByteArray::number(i + 1);
            // Article numbers run from 100 to 499 and repeat after 400 lines; the availability
            // below has to cover the same range.
            const QByteArray artikel = QByteArray::number(100 + i % 400);
            QByteArray zeile = "{\"id\":" + n + ",\"name\":\"Line-Array-Element K2 Nr. " + n + "\",\"stand\":\"2026-03-0"
                + QByteArray::number(i % 9 + 1) + " 10:00:00.123456\",\"unit_price\":"
                + QByteArray::number(12.5 + i % 37, 'f', 2) + ",\"net\":\"" + QByteArray::number(100 + i) + ",50\"";
            // Ten lines in a row hold one of each special kind and four plain articles (remainders
            // 6 to 9), which makes 800 of those in 2,000 lines.
            switch (i % 10) {
            case 0:
                zeile += ",\"line_type\":\"group\"";
                break;
            case 1:
                zeile += ",\"line_type\":\"text\",\"description\":\"Aufbau am Vortag ab 14 Uhr\"";
                break;
            case 2:
                zeile += ",\"line_type\":\"set\",\"item_id\":" + artikel + ",\"quantity\":2,\"kann_hoch\":true";
                break;
            case 3:
                // The part hangs on the set just before it: at i = 3 the line has id 4 and
                // parent_id 3, the id given out at i = 2.
                zeile += ",\"parent_id\":" + QByteArray::number(i) + ",\"item_id\":" + artikel + ",\"quantity\":4";
                break;
            case 4:
                zeile += ",\"kind\":\"service\",\"quantity\":\"2,5\",\"unit\":\"Std\",\"factor\":1";
                break;
            case 5:
                zeile += ",\"item_id\":" + artikel + ",\"quantity\":3,\"price_mode\":\"sale\"";
                break;
            default:
                // For i = 28 this gives quantity 5, subhire_qty 1 and is_option true.
                zeile += ",\"line_type\":\"item\",\"item_id\":" + artikel + ",\"quantity\":" + QByteArray::number(i % 12 + 1)
                    + ",\"subhire_qty\":" + QByteArray::number(i % 3) + ",\"charge_days\":\"3\",\"factor\":\"2,4\""
                    + ",\"discount_percent\":10,\"is_option\":" + (i % 7 == 0 ? "true" : "false") + ",\"unit\":\"Stk\"";
            }
            text += zeile + '}';
        }
        text += "],\"summen\":{\"project_days\":3,\"net\":123456.78,\"vat_rate\":19,\"gross\":146913.57,"
                "\"wirtschaft\":{\"db\":40000,\"prozent\":32.4}},\"verfuegbarkeit\":{";
        // One entry per article number used above: article 137 gets free 7 and subhire_free 2.
        for (int a = 0; a < 400; ++a) {
            if (a > 0)
                text += ',';
            text += "\"" + QByteArray::number(100 + a) + "\":{\"stock\":20,\"free\":" + QByteArray::number(a % 15)
                + ",\"subhire_stock\":8,\"subhire_free\":" + QByteArray::number(a % 5)
                + ",\"days\":{\"2026-03-04\":{\"free\":3},\"2026-03-05\":{\"free\":2}}}";
        }
        text += "},\"positionen_gesperrt\":false}";
        return text;
    }();
    return json;
}

} // namespace quorvel::bench
