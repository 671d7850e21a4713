#pragma once

#include "features/freelancer/models/freelancer_felder.h"
#include "features/stammdaten/models/gewerk.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace quorvel {

class DatumFeld;
class Feld;
class Fehlerkasten;
class FormularSeite;
class FormularKnoepfe;

namespace freelancer_formular {

// What the form shows at its start.
struct Anfang
{
    bool neu = true;
    QString name; // the freelancer's name for the breadcrumb
    FreelancerFelder felder;
    QList<Gewerk> gewerke; // the active trades
    QList<Skill> skills;   // the active skills
    GewerkWahlen gewerkWahlen;
    SkillWahlen skillWahlen;
};

// What the controls report to the form's state.
struct Handler
{
    std::function<void(const std::optional<QString> &)> geburt;
    std::function<void(const QString &, bool)> klasse;
    std::function<void(const QString &, bool)> fahrzeug;
    std::function<void(qint64, bool)> gewerk;
    std::function<void(qint64, bool)> skill;
    std::function<void(qint64, int)> stufe;
    std::function<void()> zurListe;   // the breadcrumb's "Freelancer"
    std::function<void()> zuGewerken; // the link below the skills
    std::function<void()> speichern;
    std::function<void()> abbrechen;
};

// The controls of the form, by the keys of the values they hold.
struct Eingaben
{
    FormularSeite *roll = nullptr;
    Fehlerkasten *fehler = nullptr;
    FormularKnoepfe *knoepfe = nullptr;
    QHash<QString, Feld *> felder; // the twelve text keys
    DatumFeld *geburt = nullptr;
    QHash<qint64, QLineEdit *> saetze;
    QHash<qint64, QLineEdit *> gewerkNotizen;
    QHash<qint64, QLineEdit *> skillNotizen;
};

// One row of the trade or skill table: the tick (240 px), the middle control (170 px) and the
// note, which takes the rest; 10 px between them and 8 px below.
class ZuordnungsZeile : public QWidget
{
    Q_OBJECT
public:
    ZuordnungsZeile(QWidget *haken, QWidget *mitte, QWidget *notiz, QWidget *parent = nullptr);
};

// Builds the scrolling form: breadcrumb and title, error box, the six cards and the buttons.
// Keys: the text keys of FreelancerFelder on the inputs, "birthdate", the check rows
// "klasse-<code>", "fahrzeug-<code>", "gewerk-<id>", "skill-<id>", "satz-<id>",
// "gewerk-notiz-<id>", "stufe-<id>", "skill-notiz-<id>", "formular-gewerke" (the link).
FormularSeite *baueFormular(const Anfang &anfang, const Handler &handler, Eingaben &eingaben);

} // namespace freelancer_formular
} // namespace quorvel
