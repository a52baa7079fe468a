/*
 * Finds a WAV file's length by walking its RIFF chunks: the byte rate from "fmt " must be read
 * before "data", which ends the walk.
 */
#include "platform/Sounds.h"

#include <QtEndian>

namespace platform {

int wavDurationMs(const QByteArray &bytes) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
    return -1;
  quint32 byteRate = 0;
  qsizetype pos = 12;
  while (pos + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(pos, 4);
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
    const qsizetype body = pos + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      byteRate = qFromLittleEndian<quint32>(bytes.constData() + body + 8);
    } else if (id == "data") {
      if (byteRate == 0)
        return -1;
      // A size field beyond the bytes held is cut to what is there: 88200 bytes at 176400 a second
      // give 500.
      const qint64 available = qMin<qint64>(size, bytes.size() - body);
      return static_cast<int>(available * 1000 / byteRate);
    }
    // An odd body has a pad byte: size 5 moves 6 on.
    pos = body + size + (size & 1);
  }
  return -1;
}

} // namespace platform
