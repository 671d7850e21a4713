#include "schrift.h"

#include "thema.h"

#include <QLabel>

namespace quorvel {

void TextStil::wendeAn(QWidget *w) const
{
    w->setFont(schrift);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::Text, farbe);
    w->setPalette(p);
}

TextStil Schrift::text()
{
    return {thema::schrift(14), farbe::c(farbe::text)};
}

TextStil Schrift::klein()
{
    return {thema::schrift(12.5), farbe::c(farbe::textSekundaer)};
}

TextStil Schrift::beschriftung()
{
    return {thema::schrift(14, 500), farbe::c(farbe::text)};
}

TextStil Schrift::titelMittel()
{
    return {thema::schrift(14, 500), farbe::c(farbe::text)};
}

TextStil Schrift::titel()
{
    return {thema::schrift(15, 600), farbe::c(farbe::text)};
}

TextStil Schrift::titelGross()
{
    return {thema::schrift(17, 600), farbe::c(farbe::text)};
}

TextStil Schrift::nummer(QColor farbe)
{
    QFont f = thema::schrift(13);
    // Monospaced, so every digit is as wide as the next.
    f.setFamilies({QStringLiteral("SF Mono"), QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::Monospace);
    return {f, farbe};
}

TextStil Schrift::zahl()
{
    // The interface font's digits all have the same advance (checked by a test).
    return {thema::schrift(13), farbe::c(farbe::text)};
}

QLabel *textLabel(const QString &text, const TextStil &stil, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    stil.wendeAn(label);
    return label;
}

QLabel *absatz(const QString &text, const TextStil &stil, const QString &schluessel, QWidget *parent)
{
    QLabel *label = textLabel(text, stil, parent);
    label->setWordWrap(true);
    if (!schluessel.isEmpty())
        label->setObjectName(schluessel);
    return label;
}

} // namespace quorvel
