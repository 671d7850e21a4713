#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One entry of a choice: the value sent and the text shown.
struct Auswahl
{
    QString wert;
    QString text;

    static Auswahl fromJson(const JsonWert &json);
};

struct KundeOption
{
    qint64 id = 0;
    QString company;
    std::optional<QString> number;
    std::optional<double> discountPercent; // taken over as the project's discount

    static KundeOption fromJson(const JsonWert &json);
};

struct KontaktOption
{
    qint64 id = 0;
    QString name; // first and last name, as far as present
    std::optional<QString> position;

    static KontaktOption fromJson(const JsonWert &json);
};

struct BriefkopfOption
{
    qint64 id = 0;
    QString name;

    static BriefkopfOption fromJson(const JsonWert &json);
};

// The limits of the cover letter's subject and text.
struct AnschreibenGrenzen
{
    qint64 betreffMax = 190;
    qint64 textMax = 8000;
    QString hinweis;

    static AnschreibenGrenzen fromJson(const JsonWert &json);
};

// The choices and defaults of the project form ("GET /projektformular").
struct FormularOptionen
{
    QList<Auswahl> abrechnung;
    QList<Auswahl> steuer;
    QList<Auswahl> status;
    QList<KundeOption> kunden;
    QList<KontaktOption> kontakte;
    QList<BriefkopfOption> briefkoepfe;
    double vatPercent = 19;
    QString heute; // "YYYY-MM-DD"; the client's date when the server sends none
    QString paymentTerms;
    QString introText;
    QString outroText;
    std::optional<AnschreibenGrenzen> anschreiben;

    static FormularOptionen fromJson(const JsonWert &json);
};

} // namespace quorvel
