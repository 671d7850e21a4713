#pragma once

#include "text_steuerung.h"

#include "core/json/jsonwert.h"
#include "features/venues/models/venue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvel::venues {

// One contact row as typed: name, role, telephone and e-mail (its `felder`, in this order) and
// whether the crew gets the contact.
class KontaktZeile : public QObject
{
    Q_OBJECT
public:
    explicit KontaktZeile(const VenueKontakt &kontakt = {}, QObject *parent = nullptr);

    QList<TextSteuerung *> felder() const { return {m_name, m_rolle, m_telefon, m_email}; }
    TextSteuerung *name() const { return m_name; }
    TextSteuerung *rolle() const { return m_rolle; }
    TextSteuerung *telefon() const { return m_telefon; }
    TextSteuerung *email() const { return m_email; }
    bool crew() const { return m_crew; }
    // The row's identity while it lives; the editor keeps its fields by it.
    qint64 nummer() const { return m_nummer; }

private:
    friend class KontakteSteuerung;

    qint64 m_nummer;

    TextSteuerung *m_name;
    TextSteuerung *m_rolle;
    TextSteuerung *m_telefon;
    TextSteuerung *m_email;
    bool m_crew = false;
};

// One property row as typed: its name and value.
class EigenschaftZeile : public QObject
{
    Q_OBJECT
public:
    explicit EigenschaftZeile(const VenueEigenschaft &eigenschaft = {}, QObject *parent = nullptr);

    QList<TextSteuerung *> felder() const { return {m_name, m_wert}; }
    TextSteuerung *name() const { return m_name; }
    TextSteuerung *wert() const { return m_wert; }
    qint64 nummer() const { return m_nummer; }

private:
    qint64 m_nummer;
    TextSteuerung *m_name;
    TextSteuerung *m_wert;
};

// What the rows of a venue editor share: the ordered rows, which it owns. `zeilenGeaendert`
// fires when a row comes or goes or its crew flag changes (the editor redraws); `aenderungen`
// fires for that and for every edit of a row's texts (the host compares fingerprints).
class ZeilenSteuerung : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The rows' body: empty rows are left out.
    virtual JsonWert nutzlast() const = 0;
    QByteArray merkzeichen() const { return nutzlast().alsJson(); }
    virtual QStringList pruefe() const = 0;
    virtual qsizetype anzahl() const = 0;
    virtual void neu() = 0;
    virtual void entferne(qsizetype index) = 0;

Q_SIGNALS:
    void zeilenGeaendert();
    void aenderungen();

protected:
    // Reports every edit of the row's texts as a change.
    void beobachte(const QList<TextSteuerung *> &felder);
    void melde();
};

// The contact persons of a venue as typed.
class KontakteSteuerung final : public ZeilenSteuerung
{
    Q_OBJECT
public:
    static constexpr qsizetype hoechstens = 30;

    explicit KontakteSteuerung(const QList<VenueKontakt> &kontakte = {}, QObject *parent = nullptr);

    const QList<KontaktZeile *> &zeilen() const { return m_zeilen; }
    qsizetype anzahl() const override { return m_zeilen.size(); }
    void neu() override;
    void entferne(qsizetype index) override;
    void setzeCrew(qsizetype index, bool crew);

    // One body per row with any text (a row with only the crew box ticked is none); the id is
    // never sent.
    JsonWert nutzlast() const override;
    QStringList pruefe() const override;

private:
    KontaktZeile *haengeAn(const VenueKontakt &kontakt);

    QList<KontaktZeile *> m_zeilen;
};

// The free properties of a venue as typed.
class EigenschaftenSteuerung final : public ZeilenSteuerung
{
    Q_OBJECT
public:
    static constexpr qsizetype hoechstens = 40;

    explicit EigenschaftenSteuerung(const QList<VenueEigenschaft> &eigenschaften = {}, QObject *parent = nullptr);

    const QList<EigenschaftZeile *> &zeilen() const { return m_zeilen; }
    qsizetype anzahl() const override { return m_zeilen.size(); }
    void neu() override;
    void entferne(qsizetype index) override;

    // {"name", "wert"} per row with a name or a value.
    JsonWert nutzlast() const override;
    QStringList pruefe() const override;

private:
    EigenschaftZeile *haengeAn(const VenueEigenschaft &eigenschaft);

    QList<EigenschaftZeile *> m_zeilen;
};

} // namespace quorvel::venues
