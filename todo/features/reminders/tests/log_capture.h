// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace velmora::testing {

/// Collects the messages of the "velmora.reminders" log while it lives.
class LogCapture {
public:
    // Installs a message handler for the whole process and puts the previous one back on
    // destruction. Qt takes a plain function here, so the handler reaches the capture through a
    // static pointer, which has room for one capture at a time.
    LogCapture() {
        _current = this;
        _previous = qInstallMessageHandler(&LogCapture::_handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const QString& text) const {
        for (const QString& line : _lines) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

private:
    static void _handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Messages of other categories are dropped while capturing; they are not handed to the
        // previous handler.
        if (_current && context.category == QLatin1String("velmora.reminders")) {
            _current->_lines.append(message);
        }
    }

    static inline LogCapture* _current = nullptr;
    QtMessageHandler _previous = nullptr;
    QStringList _lines;
};

}  // namespace velmora::testing
