"""Source packages: which Debian packages the data comes from.

Every package is pinned to the version the shipped data was built from.  The
packages of PACKAGES are fetched with `apt-get download PKG=VERSION` and
unpacked with `dpkg-deb -x` into a cache folder outside the repository, never
installed.  The packages of INSTALLED are OpenCC and libime's tools, which the
generator runs: they must be installed (`apt-get install`, see apt_pins()) at exactly the
pinned version, which check_installed() verifies with dpkg.

    sources.py --apt-pins         prints the PKG=VERSION arguments for apt-get install
    sources.py --check-installed  exits 1 with a message when they are not installed
"""
import os
import subprocess
import sys

# package -> (version, licence, what we take from it)
PACKAGES = {
    "unicode-data": ("15.0.0-1", "Unicode License v3 (Unicode, Inc.)",
                     "Unihan readings (kMandarin, kHanyuPinyin), kTGH list levels, kSimplifiedVariant"),
    "rime-data-pinyin-simp": ("0.0~git20230104.52b9c75-1", "Apache-2.0",
                              "readings with per-reading weights; 2-4 character words with weights"),
    "rime-essay": ("0.0~git20230204.e0519d0-1", "LGPL-3",
                   "character and word frequencies (folded to simplified script)"),
    "rime-data-stroke": ("0.0~git20230204.c8bc405-1", "LGPL-3",
                         "first-stroke class of each character"),
    "rime-data-wubi": ("0.0~git20200908.f1876f0-3", "LGPL-3.0",
                       "Wubi 86 codes and short codes"),
    "python3-jieba": ("0.42.1-3", "Expat (MIT)", "word list with counts (jieba/dict.txt)"),
    "libime-data-language-model": ("1.0.16-1", "LGPL-2.1+",
                                   "language model zh_CN.lm (its scores of word pairs and its "
                                   "vocabulary) and the word pairs of zh_CN.lm.predict: the "
                                   "next-word table predict.dat"),
    "fonts-wqy-zenhei": ("0.9.45-8", "GPL-2 with font embedding exception",
                         "font used to draw the Wubi key pictures (the font itself is not shipped)"),
}

# Installed, because the generator runs OpenCC's own tools on its own dictionaries (and libime's
# tool on libime's model, below).
# (The tool prints "Version: 1.1.5" for --version in this package: upstream did not
# raise the number, so the version checked is the package's, with dpkg.)
OPENCC_VERSION = "1.1.6+ds1-1"
INSTALLED = {
    "opencc": (OPENCC_VERSION, "Apache-2.0",
               "the tools opencc (conversion by s2tw.json) and opencc_dict (dictionary dump)"),
    "libopencc1.1": (OPENCC_VERSION, "Apache-2.0",
                     "dictionaries STPhrases, STCharacters and TWVariants (.ocd2): "
                     "simplified-to-traditional table fanti.dat"),
    "libopencc-data": (OPENCC_VERSION, "Apache-2.0",
                       "configuration s2tw.json (simplified to traditional, Taiwan variants)"),
}
LIBIME_VERSION = "1.0.16-1"
INSTALLED["libime-bin"] = (LIBIME_VERSION, "LGPL-2.1+",
                           "the tool libime_prediction (scores word pairs with zh_CN.lm; "
                           "text dump of .predict files)")
LIBIME_PREDICTION = "/usr/bin/libime_prediction"
OPENCC = "/usr/bin/opencc"
OPENCC_DICT = "/usr/bin/opencc_dict"
OPENCC_DIR = "/usr/share/opencc"
OPENCC_CONFIG = os.path.join(OPENCC_DIR, "s2tw.json")

FILES = {
    "unihan_readings": ("unicode-data", "usr/share/unicode/Unihan_Readings.txt.bz2"),
    "unihan_variants": ("unicode-data", "usr/share/unicode/Unihan_Variants.txt.bz2"),
    "unihan_other": ("unicode-data", "usr/share/unicode/Unihan_OtherMappings.txt.bz2"),
    "pinyin_simp": ("rime-data-pinyin-simp", "usr/share/rime-data/pinyin_simp.dict.yaml"),
    "essay": ("rime-essay", "usr/share/rime-data/essay.txt"),
    "stroke": ("rime-data-stroke", "usr/share/rime-data/stroke.dict.yaml"),
    "wubi86": ("rime-data-wubi", "usr/share/rime-data/wubi86.dict.yaml"),
    "jieba": ("python3-jieba", "usr/lib/python3/dist-packages/jieba/dict.txt"),
    "libime_predict": ("libime-data-language-model", "usr/lib/x86_64-linux-gnu/libime/zh_CN.lm.predict"),
    "libime_lm": ("libime-data-language-model", "usr/lib/x86_64-linux-gnu/libime/zh_CN.lm"),
    "font": ("fonts-wqy-zenhei", "usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"),
}


class SourceError(Exception):
    pass


def apt_pins():
    """The arguments of `apt-get install` that install INSTALLED at their versions."""
    return ["%s=%s" % (pkg, ver) for pkg, (ver, _lic, _what) in sorted(INSTALLED.items())]


def installed_version(pkg):
    """The installed version of pkg according to dpkg, or None."""
    r = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Abbrev}${Version}", pkg],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, universal_newlines=True)
    if r.returncode != 0 or not r.stdout.startswith("ii"):
        return None
    return r.stdout[2:].strip()


def check_installed(version_of=installed_version):
    """Raise SourceError unless every package of INSTALLED is installed at its pin."""
    wrong = []
    for pkg, (ver, _lic, _what) in sorted(INSTALLED.items()):
        have = version_of(pkg)
        if have != ver:
            wrong.append("%s %s (needed: %s)" % (pkg, have or "not installed", ver))
    if wrong:
        raise SourceError("OpenCC or libime-bin is not installed at the pinned version: %s.\n"
                          "Install it with: apt-get update && apt-get install -y %s"
                          % ("; ".join(wrong), " ".join(apt_pins())))


def deb_name(pkg, version):
    # apt names downloaded files with ':' of the epoch escaped; none of ours has one
    return "%s_%s_" % (pkg, version)


def fetch(cache, log=print):
    """Make sure every pinned package is unpacked under cache/<pkg>/.

    Returns {file key: absolute path}."""
    os.makedirs(cache, exist_ok=True)
    for pkg, (version, _lic, _what) in sorted(PACKAGES.items()):
        root = os.path.join(cache, pkg)
        stamp = os.path.join(root, ".version")
        if os.path.exists(stamp) and open(stamp).read().strip() == version:
            continue
        debs = [f for f in os.listdir(cache)
                if f.startswith(deb_name(pkg, version)) and f.endswith(".deb")]
        if not debs:
            log("fetching %s=%s" % (pkg, version))
            r = subprocess.run(["apt-get", "download", "%s=%s" % (pkg, version)],
                               cwd=cache, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               universal_newlines=True)
            debs = [f for f in os.listdir(cache)
                    if f.startswith(deb_name(pkg, version)) and f.endswith(".deb")]
            if r.returncode != 0 or not debs:
                raise SourceError("cannot download %s=%s (run apt-get update?):\n%s"
                                  % (pkg, version, r.stdout))
        subprocess.run(["dpkg-deb", "-x", os.path.join(cache, sorted(debs)[0]), root], check=True)
        with open(stamp, "w") as f:
            f.write(version + "\n")
    paths = {}
    for key, (pkg, rel) in FILES.items():
        p = os.path.join(cache, pkg, rel)
        if not os.path.exists(p):
            raise SourceError("%s missing from %s" % (rel, pkg))
        paths[key] = p
    return paths


if __name__ == "__main__":
    if sys.argv[1:] == ["--apt-pins"]:
        print(" ".join(apt_pins()))
    elif sys.argv[1:] == ["--check-installed"]:
        try:
            check_installed()
        except SourceError as e:
            sys.exit(str(e))
    else:
        sys.exit("usage: sources.py --apt-pins | --check-installed")
