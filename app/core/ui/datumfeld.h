#pragma once

#include "core/async/taskscope.h"
#include "dialog.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;

namespace quorvel {

class FeldHuelle;
class FeldRandKnopf;
class FokusRing;

struct DatumFeldParameter
{
    QString label = {}; // empty: the field stands alone
    std::optional<QString> wert = {}; // "YYYY-MM-DD"; absent or empty: no date
    // The chosen date as "YYYY-MM-DD", or nothing when the date was removed.
    std::function<void(const std::optional<QString> &)> onChanged = {};
    bool aktiv = true;
    QString platzhalter = {}; // shown instead of a date: "TT.MM.JJJJ", "egal", …
    int jahreZurueck = 5; // how many years back the calendar reaches
    bool pflicht = false;
    bool mitAbstand = false;
};

// The calendar in which a date is picked: the first and last selectable day and the day it
// opens on.
class KalenderDialog : public Dialogfenster
{
    Q_OBJECT
public:
    KalenderDialog(QDate erster, QDate letzter, QDate anfang, QWidget *parent);

    QDate datum() const;
    QCalendarWidget *kalender() const { return m_kalender; }

private:
    QCalendarWidget *m_kalender;
};

// The one control for entering a date: it shows the date in German form and opens a calendar
// on a click, Enter or Space; there is no typing. A usable field with a date offers
// "Datum entfernen" at its right end.
class DatumFeld : public QWidget
{
    Q_OBJECT
public:
    explicit DatumFeld(DatumFeldParameter parameter, QWidget *parent = nullptr);
    ~DatumFeld() override;

    void setzeWert(const std::optional<QString> &wert);
    void setzeAktiv(bool aktiv);
    // What the field shows without a date ("Standard: 15.03.2024").
    void setzePlatzhalter(const QString &platzhalter);
    std::optional<QString> wert() const { return m_p.wert; }

    // The text shown: the German date or the placeholder.
    QString anzeige() const;
    bool hatDatum() const;

    // The first and last day the calendar offers, and the day it opens on, seen from `heute`.
    static QDate ersterTag(QDate heute, int jahreZurueck);
    static QDate letzterTag(QDate heute);
    static QDate anfangsTag(const std::optional<QString> &wert, QDate heute, int jahreZurueck);

    // Opens the calendar (as a click does).
    void waehlen();

private:
    class Kasten;

    void zeige();

    DatumFeldParameter m_p;
    Kasten *m_kasten;
    FokusRing *m_ring;
    FeldHuelle *m_huelle = nullptr;
    FeldRandKnopf *m_entfernen;
    TaskScope m_scope{QStringLiteral("Datum nicht gewählt")};
};

// The labelled date row of forms: a usable DatumFeld with the placeholder "TT.MM.JJJJ" and the
// standard space below.
class DatumZeile : public DatumFeld
{
    Q_OBJECT
public:
    DatumZeile(int jahreZurueck, const QString &label, const QString &wert,
               std::function<void(const std::optional<QString> &)> onChanged, bool pflicht = false,
               QWidget *parent = nullptr);
};

} // namespace quorvel
