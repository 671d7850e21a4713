/*
 * Checks the data side of the settings without a server or a window. Stored settings in JSON
 * become an editable set of fields, which can be compared with an earlier state and turned back
 * into a request body. Other tests cover the texts derived from settings data: hints about number
 * patterns, lines about the server and a line about photos. Most of them are table driven, with a
 * _data slot that supplies the rows for the slot of the same name.
 */
#include "features/verwaltung/models/einstellungen_felder.h"
#include "features/verwaltung/presentation/einstellungen_teile.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Lets the tests write JSON with single quotes, so the literals need no escaping.
Einstellungen lies(const char *json)
{
    return Einstellungen::fromJson(hochkommaJson(json));
}

// Wraps the given object as the value of nummern, so a row only has to spell out the inner part.
// The temporary byte array lives until the end of the full expression, so the pointer stays valid
// while lies() reads it.
QList<std::pair<QString, NummernLage>> nummern(const char *json)
{
    return lies(("{'nummern':" + QByteArray(json) + "}").constData()).nummern;
}

} // namespace

class EinstellungenFelderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schluessel()
    {
        // Together with the seven switches these 58 text keys make up the 65 entries that aus()
        // expects in the body.
        QCOMPARE(EinstellungenFelder::textSchluessel.size(), 58);
        QCOMPARE(EinstellungenFelder::textSchluessel.first(), QStringLiteral("company_name"));
        QCOMPARE(EinstellungenFelder::textSchluessel.last(), QStringLiteral("terms_text"));
        QStringList einmal = EinstellungenFelder::textSchluessel;
        // removeDuplicates() changes the list and returns how many entries it removed, so it works
        // on a copy and 0 means that every key is unique.
        QCOMPARE(einmal.removeDuplicates(), 0);
        QCOMPARE(EinstellungenFelder::schalterSchluessel,
                 (QStringList{"terms_on_quote", "terms_on_invoice", "accept_enabled", "web_ampel_enabled",
                              "web_ampel_soft", "pdf_archiv", "crew_open_signup"}));
    }

    // Loaded: every text key (missing ones empty), the choices kept inside their options or
    // kept as stored when unknown, every switch; other keys are not taken.
    void aus()
    {
        // foo appears in both groups as an unknown key and must be dropped from both, while
        // starttls is an unknown value under a known key and must be kept.
        const EinstellungenFelder f = EinstellungenFelder::aus(
            lies("{'werte':{'company_city':'Kassel','smtp_secure':'starttls','foo':'bar'},"
                 "'schalter':{'pdf_archiv':'1','foo':true}}"));
        QCOMPARE(f.texte.size(), 58);
        QCOMPARE(f.text(QStringLiteral("company_city")), QStringLiteral("Kassel"));
        QCOMPARE(f.text(QStringLiteral("company_name")), QString());
        // The method was not stored, so it falls back to mail instead of staying empty like an
        // ordinary text.
        QCOMPARE(f.text(QStringLiteral("mail_method")), QStringLiteral("mail"));
        QCOMPARE(f.text(QStringLiteral("smtp_secure")), QStringLiteral("starttls"));
        QVERIFY(!f.texte.contains(QStringLiteral("foo")));
        QCOMPARE(f.schalter.size(), 7);
        // The string '1' counts as switched on, while a switch that is missing from the JSON is
        // present and off.
        QVERIFY(f.an(QStringLiteral("pdf_archiv")));
        QVERIFY(!f.an(QStringLiteral("accept_enabled")));
        QVERIFY(!f.schalter.contains(QStringLiteral("foo")));
        // Password and token are never filled in from loading; they hold only what is typed
        // afterwards.
        QVERIFY(f.smtpPasswort.isEmpty() && f.abholToken.isEmpty() && !f.tokenLoeschen);

        const JsonObjekt koerper = f.nutzlast();
        // 58 texts plus 7 switches. The secrets are empty and add nothing, so an untouched
        // password is not overwritten by a save.
        QCOMPARE(koerper.size(), 65);
        QCOMPARE(koerper["smtp_secure"], JsonWert(QStringLiteral("starttls")));
        QVERIFY(!koerper.enthaelt("foo"));
        QVERIFY(!koerper.enthaelt("smtp_pass"));
        QVERIFY(!koerper.enthaelt("photo_sync_token"));
        QVERIFY(!koerper.enthaelt("photo_sync_token_aus"));
        // Collects the keys in the order of the body: indexes 0 to 57 are the texts, and the
        // switches start at 58.
        QStringList reihenfolge;
        for (const auto &[schluessel, wert] : koerper)
            reihenfolge.append(schluessel);
        QCOMPARE(reihenfolge.first(), QStringLiteral("company_name"));
        QCOMPARE(reihenfolge.at(57), QStringLiteral("terms_text"));
        QCOMPARE(reihenfolge.mid(58), EinstellungenFelder::schalterSchluessel);
        // Switches go out as real booleans, even though this one was loaded as the string '1'.
        QCOMPARE(koerper["pdf_archiv"], JsonWert(true));
        QCOMPARE(koerper["terms_on_quote"], JsonWert(false));
    }

    void vergleich_data()
    {
        // The first column names the change that the test makes to a copy; the second says whether
        // the copy still counts as equal.
        QTest::addColumn<QString>("was");
        QTest::addColumn<bool>("gleich");
        QTest::newRow("unverändert") << "nichts" << true;
        // Surrounding blanks in a text do not count, so three spaces equal the stored empty city.
        QTest::newRow("nur Leerzeichen") << "leerzeichen" << true;
        QTest::newRow("Text") << "text" << false;
        QTest::newRow("Schalter") << "schalter" << false;
        // A password is compared exactly: one space is a valid password and therefore a change.
        QTest::newRow("ein Leerzeichen als Passwort") << "passwort" << false;
        QTest::newRow("Token") << "token" << false;
        QTest::newRow("Token löschen") << "loeschen" << false;
    }
    void vergleich()
    {
        QFETCH(QString, was);
        QFETCH(bool, gleich);
        const EinstellungenFelder vorher = EinstellungenFelder::aus(lies("{'werte':{'company_city':''}}"));
        EinstellungenFelder jetzt = vorher;
        // The row "nichts" matches no branch, so the copy stays untouched.
        if (was == QLatin1String("leerzeichen"))
            jetzt.texte.insert(QStringLiteral("company_city"), QStringLiteral("   "));
        else if (was == QLatin1String("text"))
            jetzt.texte.insert(QStringLiteral("company_city"), QStringLiteral("Kassel"));
        else if (was == QLatin1String("schalter"))
            jetzt.schalter.insert(QStringLiteral("web_ampel_soft"), true);
        else if (was == QLatin1String("passwort"))
            jetzt.smtpPasswort = QStringLiteral(" ");
        else if (was == QLatin1String("token"))
            jetzt.abholToken = QStringLiteral("neu");
        else if (was == QLatin1String("loeschen"))
            jetzt.tokenLoeschen = true;
        // Checked in both directions, because the comparison must not depend on which state is the
        // earlier one.
        QCOMPARE(jetzt.gleichWie(vorher), gleich);
        QCOMPARE(vorher.gleichWie(jetzt), gleich);
    }

    void geheimnisse()
    {
        EinstellungenFelder f = EinstellungenFelder::aus(lies("{}"));
        f.smtpPasswort = QStringLiteral(" ");
        f.abholToken = QStringLiteral("tok");
        JsonObjekt koerper = f.nutzlast();
        // The single space must arrive untrimmed, in line with the comparison above.
        QCOMPARE(koerper["smtp_pass"], JsonWert(QStringLiteral(" ")));
        QCOMPARE(koerper["photo_sync_token"], JsonWert(QStringLiteral("tok")));
        QVERIFY(!koerper.enthaelt("photo_sync_token_aus"));
        // Deleting wins over a token that is still typed in: the body then carries the delete flag
        // and leaves the token out.
        f.tokenLoeschen = true;
        // nutzlast() gives a snapshot, so the body has to be built again after the field has
        // changed.
        koerper = f.nutzlast();
        QCOMPARE(koerper["photo_sync_token_aus"], JsonWert(true));
        QVERIFY(!koerper.enthaelt("photo_sync_token"));
    }

    void aufzaehlung_data()
    {
        QTest::addColumn<QStringList>("eintraege");
        QTest::addColumn<QString>("text");
        QTest::newRow("keiner") << QStringList{} << QString();
        QTest::newRow("einer") << QStringList{"a"} << "a";
        QTest::newRow("zwei") << QStringList{"a", "b"} << "a und b";
        QTest::newRow("drei") << QStringList{"a", "b", "c"} << "a, b und c";
    }
    void aufzaehlung()
    {
        QFETCH(QStringList, eintraege);
        QFETCH(QString, text);
        // The qualified name is needed because this slot has the same name and would otherwise be
        // found first.
        QCOMPARE(quorvel::aufzaehlung(eintraege), text);
    }

    void hinweise_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("leer");
        QTest::addColumn<QString>("ohneZaehler");
        // Neither the status ok nor a missing status leads to a hint.
        QTest::newRow("alles ok") << QByteArray("{'number_quote':{'name':'Angebote','status':'ok'},'number_invoice':{}}")
                                  << QString() << QString();
        // Delivery notes come first in the JSON, but the text names the quotes first and shows
        // their default, not the 'X' of the delivery notes. The order and the quoted default
        // therefore do not follow the input.
        QTest::newRow("zwei leer")
            << QByteArray("{'number_delivery':{'name':'Lieferscheine','status':'leer','vorgabe':'X'},"
                          "'number_quote':{'name':'Angebote','status':'leer','vorgabe':'{YYYY}-{NNNN}'}}")
            << QStringLiteral("Kein eigenes Muster eingetragen: Angebote und Lieferscheine. Dort gilt die Vorgabe "
                              "{YYYY}-{NNNN}. Sollen die Nummern anders aussehen, steht hier das gewünschte Muster, zum "
                              "Beispiel RE{YYYY}-{NNNN}.")
            << QString();
        // The stored pattern RE-{YYYY} has a year but no counter, so it gives the second hint and
        // leaves the first one empty.
        QTest::newRow("ohne Zähler")
            << QByteArray("{'number_invoice':{'name':'Rechnungen','status':'ohne_zaehler','gespeichert':'RE-{YYYY}'}}")
            << QString()
            << QStringLiteral("Kein Zähler im Muster: «RE-{YYYY}» bei Rechnungen. Ohne einen Zähler wie {NNNN} lässt sich "
                              "keine fortlaufende Nummer bilden – für diese Kreise wird darum keine Nummer vergeben, bis "
                              "das Muster ergänzt ist.");
        // number_x is not a known circle, so neither its name nor its default V may show up. The
        // remaining circle has no default, so nothing stands between "Vorgabe" and the full stop.
        QTest::newRow("unbekannter Kreis zählt nicht")
            << QByteArray("{'number_x':{'name':'X','status':'leer','vorgabe':'V'},"
                          "'number_order':{'name':'Bestellungen','status':'leer'}}")
            << QStringLiteral("Kein eigenes Muster eingetragen: Bestellungen. Dort gilt die Vorgabe . Sollen die Nummern "
                              "anders aussehen, steht hier das gewünschte Muster, zum Beispiel RE{YYYY}-{NNNN}.")
            << QString();
        QTest::newRow("keine") << QByteArray("{}") << QString() << QString();
    }
    void hinweise()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, leer);
        QFETCH(QString, ohneZaehler);
        const NummernHinweise h = nummernHinweisTexte(nummern(json.constData()));
        // An empty string in a row stands for "no hint". value_or() alone would also accept a hint
        // with empty text, so has_value() is checked as well.
        QCOMPARE(h.leer.value_or(QString()), leer);
        QCOMPARE(h.leer.has_value(), !leer.isEmpty());
        QCOMPARE(h.ohneZaehler.value_or(QString()), ohneZaehler);
        QCOMPARE(h.ohneZaehler.has_value(), !ohneZaehler.isEmpty());
    }

    void serverZeilen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("zeilen");
        // Mixes the forms a flag can take: true, 1 and 'ja' count as yes, '0' as no. webp has no
        // line of its own but extends the one for GD.
        QTest::newRow("voll") << QByteArray("{'gd':true,'webp':true,'imagick':1,'heic':'0','exif':'ja',"
                                            "'max_groesse':'20 MB','max_dateien':20}")
                              << QStringList{"• Bildbibliothek GD: ja (mit WEBP)", "• ImageMagick: ja",
                                             "• HEIC umwandeln: nein", "• Aufnahmedatum aus EXIF: ja",
                                             "• Grösse je Bild: bis 20 MB", "• Dateien je Absenden: höchstens 20"};
        // Missing flags read as no. A missing size and a file limit of 0 both show a dash instead
        // of a number.
        QTest::newRow("leer") << QByteArray("{'max_dateien':0}")
                              << QStringList{"• Bildbibliothek GD: nein", "• ImageMagick: nein", "• HEIC umwandeln: nein",
                                             "• Aufnahmedatum aus EXIF: nein", "• Grösse je Bild: bis –",
                                             "• Dateien je Absenden: höchstens –"};
    }
    void serverZeilen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, zeilen);
        QCOMPARE(einstellungen_teile::serverZeilen(hochkommaJson(json).toMap()), zeilen);
    }

    void fotoZeile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("zeile");
        // The time is shown without its seconds: 09:41:00 becomes 09:41.
        QTest::newRow("mit Zeit") << QByteArray("{'alle':12,'bytes':'3 MB','offen':2,'letzte':'2025-04-18 09:41:00'}")
                                  << "12 Fotos auf dem Webspace, zusammen 3 MB · zur Abholung offen: 2 · zuletzt abgeholt "
                                     "18.04.2025 09:41";
        // With a date alone the time part is empty, so the expected line ends with the space
        // before it. Missing counts show as 0 and missing bytes as "0 Bytes".
        QTest::newRow("nur Datum") << QByteArray("{'letzte':'2025-04-18'}")
                                   << "0 Fotos auf dem Webspace, zusammen 0 Bytes · zur Abholung offen: 0 · zuletzt "
                                      "abgeholt 18.04.2025 ";
        // Without a last pickup the whole final section is left out, including its separator.
        QTest::newRow("nichts") << QByteArray("{}")
                                << "0 Fotos auf dem Webspace, zusammen 0 Bytes · zur Abholung offen: 0";
    }
    void fotoZeile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, zeile);
        QCOMPARE(einstellungen_teile::fotoZeile(hochkommaJson(json).toMap()), zeile);
    }
};

QUORVEL_TEST(EinstellungenFelderTest)

#include "test_einstellungen_felder.moc"
