/*
 * Ties venue inputs to text controllers and shows the read-only state of a screen. An edit runs
 * from the field to TextSteuerung::setzeText, whose signal comes back to the field, where a
 * comparison ends the round trip. The controller's text is the one that counts: a field takes its
 * starting text from there.
 */
#include "venue_bausteine.h"

#include "text_steuerung.h"

#include "core/ui/feld.h"
#include "core/ui/kasten.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr qreal gesperrtDeckkraft = 0.6;
constexpr QRgb hinweisGrund = 0xFFE8F0FE;
constexpr QRgb hinweisRand = 0xFFC6D9F8;
constexpr QRgb hinweisText = 0xFF1C2430;

} // namespace

Sperre::Sperre(bool gesperrt, QWidget *inhalt, QWidget *parent) : QWidget(parent), m_inhalt(inhalt)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(inhalt);
    setzeGesperrt(gesperrt);
}

void Sperre::setzeGesperrt(bool gesperrt)
{
    m_gesperrt = gesperrt;
    // Disabled, no part of the content takes a click or the focus, and screen readers say so.
    m_inhalt->setEnabled(!gesperrt);
    if (gesperrt) {
        // setGraphicsEffect takes ownership and deletes the effect set before, so repeated locking
        // does not pile effects up, and the nullptr below both removes and frees the last one.
        auto *effekt = new QGraphicsOpacityEffect(m_inhalt);
        effekt->setOpacity(gesperrtDeckkraft);
        m_inhalt->setGraphicsEffect(effekt);
    } else {
        m_inhalt->setGraphicsEffect(nullptr);
    }
}

NurLesenHinweis::NurLesenHinweis(const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("venue-nur-lesen"));
    auto *label = absatz(text, TextStil{thema::schrift(13), QColor::fromRgba(hinweisText)});
    auto *kasten = new Kasten({.kind = label, .grund = hinweisGrund, .rand = hinweisRand, .innen = {12, 9, 12, 9}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kasten);
}

Feld *feldFuer(TextSteuerung *text, FeldParameter parameter)
{
    // Overwrites a text the caller put into the parameters.
    parameter.text = text->text();
    auto *feld = new Feld(std::move(parameter));
    QObject::connect(feld, &Feld::textGeaendert, text, &TextSteuerung::setzeText);
    // With `feld` as context the connection ends with the field. The comparison keeps the echo of
    // an edit from rewriting the field while the user types.
    QObject::connect(text, &TextSteuerung::geaendert, feld, [feld](const QString &neu) {
        if (feld->text() != neu)
            feld->setzeText(neu);
    });
    return feld;
}

KleinFeld *kleinFeldFuer(TextSteuerung *text, KleinFeldParameter parameter)
{
    parameter.text = text->text();
    // Replaces an onChanged set by the caller. Unlike a Qt connection, a callback is not cut when
    // the controller is destroyed, so the guarded pointer is tested on every edit.
    parameter.onChanged = [text = QPointer<TextSteuerung>(text)](const QString &neu) {
        if (text)
            text->setzeText(neu);
    };
    auto *feld = new KleinFeld(std::move(parameter));
    QObject::connect(text, &TextSteuerung::geaendert, feld, [feld](const QString &neu) {
        if (feld->text() != neu)
            feld->setText(neu);
    });
    return feld;
}

} // namespace quorvel::venues
