#!/usr/bin/env python3
"""Writes the file loaders' seed corpus: small curve and parameter files as
the application writes them, and files that crashed, hung or misled a loader
(a recursive entity, deep nesting, malformed text, huge indexes and values).
Run from anywhere: python3 tests/fuzz/make_loader_seeds.py"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "loader-corpus")
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n'


def document(root, elements):
    lines = [HEAD + "<%s>" % root]
    for tag, attrs in elements:
        text = " ".join('%s="%s"' % (k, v) for k, v in attrs)
        lines.append("  <%s %s/>" % (tag, text))
    lines.append("</%s>\r\n" % root)
    return "\r\n".join(lines).encode()


def curve(points, extra=()):
    els = [("circle%d" % i, (("x", x), ("y", y))) for i, (x, y) in enumerate(points)]
    els += [("p1", (("p1x", 5), ("p1y", 112))), ("p2", (("p2x", 688), ("p2y", 112))),
            ("currentPos", (("currentPos", 100),)), ("currentPosH", (("currentPosH", 600),))]
    return document("circles", els + list(extra))


def parameters(max_num, results=True, tables=True, extra=()):
    els = [("circle0", (("x", 294), ("y", 106))), ("p1", (("p1x", 5), ("p1y", 112))),
           ("p2", (("p2x", 688), ("p2y", 112)))]
    for tag in ("micGain", "signal", "masterValue"):
        els.append((tag, ((tag if tag != "micGain" else "ml", 190.5),)))
    for tag in ("m48v", "muteStatus", "bypassStatus", "anaAes", "clockSource", "stereoFormat", "with",
                "amptitude", "red", "green", "blue", "freq1", "freq2", "freq3", "m1mute", "level1"):
        els.append((tag, ((tag, 1),)))
    els.append(("sampleClock", (("sampleClock", "48k"),)))
    els.append(("textNote", (("textNote", "front &amp; &lt;rear&gt;&#10;second line"),)))
    els.append(("maxNum", (("maxNum", max_num),)))
    if tables:
        els += [("reg%d" % i, (("regValue", i),)) for i in range(14)]
        els += [("cross%d" % i, (("crossValue", -i),)) for i in range(4)]
        els += [("amp%d" % i, (("ampValue", 1065353216),)) for i in range(4)]
        els += [("psdl%d" % i, (("psdlValue", 170),)) for i in (0, 32768, 32769, 32770)]
        els += [("psdr%d" % i, (("psdrValue", 85),)) for i in (32767, 32768)]
    if results:
        for n in list(range(1, max_num + 1)):
            els += [("fft%d%d" % (n, i), (("fftValue", v),)) for i, v in ((0, n), (1, 1402), (2, 7), (1401, 9))]
        for n in (11, 12):
            els += [("lrfft%d%d" % (n, i), (("fftValue", v),)) for i, v in ((1, 1402), (3, 170), (2, 4))]
    return document("allValue", els + list(extra))


SEEDS = {
    "curve-small.curve": curve([(294, 106), (494, 50)]),
    "curve-values.curve": curve([(2147483647, -2147483648), ("nan", "inf"), ("1e308", "-1e308"), ("", "x")],
                                (("CIRCLE9", (("x", 3),)), ("p1", (("p1y", "nan"),)))),
    # An exponent too long for the framework's number reader.
    "curve-exponent.curve": curve([("1e3080000000000000000000", "-4.5e99999999999")],
                                  (("p2", (("p2y", "1e-99999999999"),)),)),
    "curve-many.curve": curve([(i, i) for i in range(80)]),
    "parameter-small.parameter": parameters(2),
    "parameter-no-tables.parameter": parameters(3, tables=False),
    "parameter-empty.parameter": document("allValue", []),
    "parameter-indexes.parameter": parameters(1, extra=(
        ("reg-1", (("regValue", 1),)), ("reg14", (("regValue", 1),)), ("reg99999999999", (("regValue", 1),)),
        ("cross216", (("crossValue", 1),)), ("amp8192", (("ampValue", 1),)), ("amp-2147483648", (("ampValue", 1),)),
        ("psdl32771", (("psdlValue", 1),)), ("psdr-5", (("psdrValue", 1),)),
        ("fft18192", (("fftValue", 1),)), ("fft1-1", (("fftValue", 1),)), ("lrfft1199999", (("fftValue", 1),)),
        ("red", (("red", -2147483648),)), ("green", (("green", 2147483647),)), ("blue", (("blue", "9" * 40),)),
        ("maxNum", (("maxNum", 2147483647),)))),
    "parameter-maxnum-negative.parameter": parameters(1, extra=(("maxNum", (("maxNum", -7),)),)),
    "parameter-maxnum-nine.parameter": parameters(9),
    # The measurement panel counts up to six results.
    "parameter-six.parameter": parameters(6),
    "doctype-entity.parameter": b'<!DOCTYPE r [<!ENTITY a "x&a;x">]><r x="&a;"/>',
    "doctype-entity.curve": b'<?xml version="1.0"?><!DOCTYPE circles [<!ENTITY a "x&a;x">]><circles x="&a;"/>',
    # Deep enough to overflow the stack in the parser under the sanitizers.
    "deep.parameter": b"<allValue>" + b"<a>" * 9000 + b"</a>" * 9000 + b"</allValue>",
    "pi-inside-element.curve": b"<circles>\r((<?x?>\r\n\rrcl\r\n",
    "pi-in-prolog.curve": b"<?xml version=\"1.0\"?><?style x?><circles><p1 p1y=\"3\"/></circles>",
    "malformed-close.parameter": b"<allValue><maxNum maxNum=\"2\"/></allValu",
    "malformed-attribute.curve": b"<circles><circle0 x=\"1 y=2/></circles>",
    "not-utf8.parameter": b"<allValue><textNote textNote=\"\xff\xfe\xc3\"/></allValue>",
    "other-root.parameter": curve([(10, 10)]),
    "empty.curve": b"",
    # Earlier releases wrote a note's control characters as references.
    "note-controls.parameter": document("allValue", [("textNote", (("textNote", "bell&#7;&#27;&#31;&#65535;"),)),
                                                     ("maxNum", (("maxNum", 0),))]),
    # Literal blanks in a value read as spaces; a reference of many digits.
    "value-blanks.curve": b"<circles>\r\n<p1 p1y='1\t2'/>\n<p2 p2y=\"&#x0000000000031;\r\n\"/></circles>",
    "duplicate-attribute.curve": b'<circles><p1 p1y="1" p1y="2"/></circles>',
    "overlong-utf8.parameter": b'<allValue><textNote textNote="\xc0\xae\xed\xa0\x80"/></allValue>',
}

if __name__ == "__main__":
    os.makedirs(CORPUS, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(CORPUS, name), "wb") as f:
            f.write(data)
    print("%d seeds in %s" % (len(SEEDS), CORPUS))
