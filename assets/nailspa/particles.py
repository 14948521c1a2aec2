"""Particle emitters in the particle-designer property-list format, each with its texture embedded
(base64 of the gzip-compressed PNG) and also written beside the plist under textureFileName."""
import base64
import gzip
import plistlib

import cairo

from . import draw as D
from . import images

TEX = 32


def _texture(kind):
    s = images.new_surface(TEX, TEX)
    c = cairo.Context(s)
    if kind == "drop":
        D.soft_dot(c, TEX / 2, TEX / 2, TEX / 2 - 1, "#ffffff", 1.0, 0.0, 0.45)
    else:  # star twinkle
        D.soft_dot(c, TEX / 2, TEX / 2, TEX / 2 - 1, "#ffffff", 0.55, 0.0, 0.1)
        D.sparkle(c, TEX / 2, TEX / 2, TEX / 2 - 1, "#ffffff")
    return s


def _colour(prefix, rgba):
    r, g, b, a = rgba
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


def _emitter(name, texture_file, tex_png, *, duration, max_particles, life, life_var, angle, angle_var,
             speed, speed_var, gravity, size, size_var, end_size, start, start_var, finish, pos_var,
             spin=0.0, spin_var=0.0, additive=False):
    d = {
        "configName": name,
        "emitterType": 0,  # gravity mode
        "duration": duration,
        "maxParticles": max_particles,
        "particleLifespan": life, "particleLifespanVariance": life_var,
        "angle": angle, "angleVariance": angle_var,
        "speed": speed, "speedVariance": speed_var,
        "gravityx": gravity[0], "gravityy": gravity[1],
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": pos_var[0], "sourcePositionVariancey": pos_var[1],
        "startParticleSize": size, "startParticleSizeVariance": size_var,
        "finishParticleSize": end_size, "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": spin_var,
        "rotationEnd": spin, "rotationEndVariance": spin_var,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        # GL_SRC_ALPHA / GL_ONE for glows, GL_ONE / GL_ONE_MINUS_SRC_ALPHA (premultiplied) otherwise
        "blendFuncSource": 770 if additive else 1,
        "blendFuncDestination": 1 if additive else 771,
        "textureFileName": texture_file,
        "textureImageData": base64.b64encode(gzip.compress(tex_png, mtime=0)).decode("ascii"),
        "yCoordFlipped": 1,
    }
    d.update(_colour("startColor", start))
    d.update(_colour("startColorVariance", start_var))
    d.update(_colour("finishColor", finish))
    d.update(_colour("finishColorVariance", (0.0, 0.0, 0.0, 0.0)))
    return d


def build(name):
    """name (jilu_ok, water, nail_light) -> (plist bytes, texture png bytes).

    Every emitter has a finite duration: the game makes one per use and relies on it removing itself.
    """
    if name == "water":
        png = images.png_bytes(_texture("drop"))
        # out of the shower head's face, down and to the right like its streams
        d = _emitter(name, "water.png", png, duration=0.45, max_particles=60, life=0.55, life_var=0.15,
                     angle=300.0, angle_var=12.0, speed=220.0, speed_var=50.0, gravity=(0.0, -500.0),
                     size=16.0, size_var=6.0, end_size=6.0, start=(0.55, 0.82, 1.0, 0.95),
                     start_var=(0.05, 0.05, 0.0, 0.05), finish=(0.8, 0.93, 1.0, 0.0), pos_var=(6.0, 6.0))
    elif name == "jilu_ok":
        png = images.png_bytes(_texture("star"))
        d = _emitter(name, "jilu_ok.png", png, duration=0.2, max_particles=40, life=0.7, life_var=0.2,
                     angle=90.0, angle_var=180.0, speed=130.0, speed_var=40.0, gravity=(0.0, -60.0),
                     size=26.0, size_var=10.0, end_size=4.0, start=(1.0, 0.85, 0.3, 1.0),
                     start_var=(0.0, 0.15, 0.3, 0.0), finish=(1.0, 0.5, 0.8, 0.0), pos_var=(10.0, 10.0),
                     spin=180.0, spin_var=90.0, additive=True)
    elif name == "nail_light":
        png = images.png_bytes(_texture("star"))
        d = _emitter(name, "nail_light.png", png, duration=0.15, max_particles=24, life=0.5, life_var=0.15,
                     angle=90.0, angle_var=180.0, speed=90.0, speed_var=30.0, gravity=(0.0, 0.0),
                     size=22.0, size_var=8.0, end_size=2.0, start=(1.0, 1.0, 0.85, 1.0),
                     start_var=(0.0, 0.0, 0.15, 0.0), finish=(0.75, 0.6, 1.0, 0.0), pos_var=(4.0, 4.0),
                     spin=120.0, spin_var=60.0, additive=True)
    else:
        raise KeyError(name)
    return plistlib.dumps(d, fmt=plistlib.FMT_XML, sort_keys=True), png
