# Collects what is written to the standard streams in the global text "buff",
# so that the studio can show a compiler's report in its results pane.
import sys

buff = ''


class _Collector:
    def write(self, text):
        global buff
        buff += str(text)
        return len(text)

    def flush(self):
        pass


sys.stdout = _Collector()
sys.stderr = _Collector()
