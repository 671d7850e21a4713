#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikel_felder.h"
#include "features/material/models/artikelvoll.h"
#include "features/material/models/verwaltungsdaten.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {
class AuswahlFeld;
class Feld;
class Fehlerkasten;
class FormularKnoepfe;
class FormularSeite;
class Haken;
class Karte;
class Knopf;
class Optionspunkt;
class ZweiSpalten;
} // namespace quorvel

namespace quorvel::material {

class ArtikelBild;
class Eingabetext;
class HerstellerAuswahl;

// A button that chooses one file: its label, or the chosen file's name, and a small cross
// beside it ("Auswahl aufheben") while a file is chosen.
class DateiKnopf : public QWidget
{
    Q_OBJECT
public:
    DateiKnopf(const QString &text, std::function<void()> onWaehlen, std::function<void()> onAufheben,
               QWidget *parent = nullptr);

    void setzeDatei(const std::optional<QString> &pfad);
    void setzeGesperrt(bool gesperrt);
    Knopf *knopf() const { return m_knopf; }

private:
    QString m_text;
    Knopf *m_knopf;
    QWidget *m_aufheben;
};

namespace artikel_formular {

// The price modes a form offers: a service "day" and "flat", an article "day" and, for bulk
// and serialized articles, "sale".
QList<std::pair<QString, QString>> preisartOptionen(bool dienst, const QString &art);
QString preisartHinweis(bool dienst);

// What the form shows at its start.
struct Anfang
{
    bool neu = true;
    bool dienst = false;
    bool verkauf = false;
    QString titel; // the breadcrumb's last part
    ArtikelFelder vorher;
    FormularOptionen optionen;
    std::optional<ArtikelVoll> voll;
    QString maxText;
    ProviderContainer *container = nullptr;
};

// What the controls report to the form's state.
struct Handler
{
    std::function<void(const QString &)> art;
    std::function<void(const QString &)> gebaut;
    std::function<void(const QString &)> kategorie;
    std::function<void(const QString &)> lieferant;
    std::function<void(const QString &)> ampel;
    std::function<void(const QString &)> preisart;
    std::function<void(const QString &, bool)> haken;
    std::function<void()> bildWaehlen;
    std::function<void()> bildAufheben;
    std::function<void()> angebotWaehlen;
    std::function<void()> angebotAufheben;
    std::function<void()> speichern;
    std::function<void()> abbrechen;
    std::function<void()> loeschen;
    std::function<void()> bildEntfernen;
};

// The controls of the form, by the keys of the values they hold.
struct Eingaben
{
    FormularSeite *roll = nullptr;
    Fehlerkasten *fehler = nullptr;
    FormularKnoepfe *knoepfe = nullptr;
    QHash<QString, Feld *> felder; // every text key but "manufacturer"
    Eingabetext *hersteller = nullptr;
    HerstellerAuswahl *herstellerAuswahl = nullptr;
    AuswahlFeld *preisart = nullptr;
    QLabel *preisartHinweis = nullptr;
    QWidget *bestandPlatz = nullptr; // the stock field, or empty space in its place
    QWidget *gebaut = nullptr;       // the two radio rows of a kit
    Optionspunkt *gebautJa = nullptr;
    Optionspunkt *gebautNein = nullptr;
    QHash<QString, Haken *> haken;
    QHash<QString, QWidget *> hakenZeilen; // a flag's row with its hint
    DateiKnopf *bild = nullptr;
    DateiKnopf *angebot = nullptr;
    ArtikelBild *bildAnzeige = nullptr;
    QLabel *bildZeile = nullptr; // "Bild ersetzen" / "Bild hochladen"
    Knopf *bildEntfernen = nullptr;
    Knopf *loeschen = nullptr;
    ZweiSpalten *spalten = nullptr;
};

// Builds the scrolling form: breadcrumb and title, error box, the cards in one or two columns,
// the buttons and, when editing, the buttons that remove the picture or the article. Keys: the
// text keys on their fields, "kind", "category_id", "supplier_id", "web_status" and
// "preisart-wahl" on their dropdowns, the flags on their check boxes, "komb-gebaut" and
// "komb-aufloesen", "bild-waehlen", "angebot-waehlen", "bild-entfernen", "artikel-loeschen".
FormularSeite *baueFormular(const Anfang &anfang, const Handler &handler, Eingaben &eingaben);

} // namespace artikel_formular
} // namespace quorvel::material
