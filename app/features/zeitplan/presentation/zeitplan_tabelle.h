#pragma once

#include "core/providers/provider.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QLabel;

namespace quorvel {

class AuswahlFeld;
class DatumFeld;
class Feld;
class Haken;
class Knopf;
class MeilensteinMarke;
class UhrzeitFeld;
template<class T, class W, class K>
class GeschluesselteKinder;

// A row of the table's columns (the header or an entry's row). The buttons' column is 212 px
// wide where the table has its full width; in a narrower table it gives way first, down to what
// its buttons need, then the name's column; every row applies the same rule to its width, so
// that the columns line up.
class ZeitplanSpalten : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The width of the buttons' column in a row `breite` wide.
    static int knopfBreite(int breite);
    // The least width of the table: below it the table scrolls sideways.
    static int mindestBreite();

protected:
    void setzeKnopfSpalte(QWidget *spalte);
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_knopfSpalte = nullptr;
};

// A row of the schedule table: read-only or editable.
class ZeitplanZeile : public ZeitplanSpalten
{
    Q_OBJECT
public:
    using ZeitplanSpalten::ZeitplanSpalten;
    virtual void zeige(const ZeitplanEintrag &eintrag, bool letzte) = 0;

protected:
    void paintEvent(QPaintEvent *) override;
    // The row's background: none unless it holds unsaved edits.
    virtual bool getoent() const { return false; }
    bool m_letzte = false;
};

// A phase or milestone for a reader: kind, name, dates and duration.
class LeseZeile final : public ZeitplanZeile
{
    Q_OBJECT
public:
    explicit LeseZeile(QWidget *parent = nullptr);
    void zeige(const ZeitplanEintrag &eintrag, bool letzte) override;

private:
    QWidget *m_art;
    QLabel *m_name;
    QLabel *m_termin;
    QLabel *m_dauer;
};

// A phase or milestone as a small form: changed in place and saved row by row, or removed.
// Unsaved edits survive a reload; a row just saved shows what the server stored.
class EintragZeile final : public ZeitplanZeile
{
    Q_OBJECT
public:
    EintragZeile(qint64 projektId, bool istPhase, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const ZeitplanEintrag &eintrag, bool letzte) override;

    // The six values as edited: name, time, kind, start, end, important.
    struct Werte
    {
        QString name;
        QString zeit;
        QString art;
        std::optional<QString> von;
        std::optional<QString> bis;
        bool wichtig = false;
        friend bool operator==(const Werte &, const Werte &) = default;
    };
    Werte werte() const;
    // Whether the edited values differ from the entry.
    bool unterscheidet(const ZeitplanEintrag &eintrag) const;
    bool geaendert() const { return m_eintrag && unterscheidet(*m_eintrag); }
    bool beschaeftigt() const { return m_beschaeftigt; }
    QString dauerText() const;

    void setzeVon(const std::optional<QString> &von);
    void setzeBis(const std::optional<QString> &bis);
    void speichern();
    void weg();

protected:
    bool getoent() const override { return geaendert(); }

private:
    void uebernimm(const ZeitplanEintrag &eintrag);
    void zeigeZustand();
    void setzeBeschaeftigt(bool beschaeftigt);

    static QCoro::Task<QStringList> mitVermerk(QCoro::Task<QStringList> schreiben, QPointer<EintragZeile> zeile,
                                               Werte werte);
    static QCoro::Task<> schreibe(QPointer<EintragZeile> zeile, ProviderContainer *container, qint64 projektId,
                                  ZeitplanEintrag eintrag, Werte werte);
    static QCoro::Task<> entferne(QPointer<EintragZeile> zeile, ProviderContainer *container, qint64 projektId,
                                  ZeitplanEintrag eintrag);

    ProviderContainer &m_container;
    qint64 m_projektId;
    bool m_istPhase;
    std::optional<ZeitplanEintrag> m_eintrag;
    QString m_art = QStringLiteral("eigen");
    std::optional<QString> m_von;
    std::optional<QString> m_bis;
    bool m_wichtig = false;
    bool m_beschaeftigt = false;
    std::optional<Werte> m_gesendet;

    Feld *m_name;
    AuswahlFeld *m_artWahl = nullptr;
    MeilensteinMarke *m_marke = nullptr;
    Haken *m_hervorheben = nullptr;
    DatumFeld *m_vonFeld;
    DatumFeld *m_bisFeld = nullptr;
    UhrzeitFeld *m_uhrzeit = nullptr;
    QLabel *m_dauer;
    Knopf *m_speichern;
    Knopf *m_weg;
};

// The table "Phasen und Meilensteine": the explanation for editors, the header and one row per
// entry in display order, 978 px wide where it has the room; narrower, the buttons' column and
// then the name's give way, and only below what the inputs and buttons need the table scrolls
// sideways.
class ZeitplanTabelle : public QWidget
{
    Q_OBJECT
public:
    ZeitplanTabelle(qint64 projektId, bool bearbeitbar, ProviderContainer &container, QWidget *parent = nullptr);
    ~ZeitplanTabelle() override;

    void setze(const QList<ZeitplanEintrag> &eintraege);
    bool bearbeitbar() const { return m_bearbeitbar; }
    // The row of an entry by its key ("phase:4").
    ZeitplanZeile *zeile(const QString &schluessel) const;

private:
    using Posten = std::pair<ZeitplanEintrag, bool>;

    qint64 m_projektId;
    bool m_bearbeitbar;
    ProviderContainer &m_container;
    std::unique_ptr<GeschluesselteKinder<Posten, ZeitplanZeile, QString>> m_zeilen;
};

} // namespace quorvel
