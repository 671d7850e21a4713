#pragma once

#include <QObject>
#include <QString>

namespace quorvel::venues {

// The text of one input held apart from the field that shows it, so that a form's values can be
// read, checked and written (by the place search's take-over) without its widgets. The field
// shows `text` and hands every edit back with `setzeText`.
class TextSteuerung : public QObject
{
    Q_OBJECT
public:
    explicit TextSteuerung(const QString &text = {}, QObject *parent = nullptr) : QObject(parent), m_text(text) {}

    const QString &text() const { return m_text; }
    // Reports `geaendert` only when the text changes.
    void setzeText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT geaendert(m_text);
    }

Q_SIGNALS:
    void geaendert(const QString &text);

private:
    QString m_text;
};

} // namespace quorvel::venues
