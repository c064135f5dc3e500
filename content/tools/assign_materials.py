#!/usr/bin/env python3
"""Gives the scene objects that have no surface material one, chosen by their mesh and colour.

    python3 content/tools/assign_materials.py      (from the repository's root)

Safe to run again: objects that already name a material are left as they are, so it can be run over
scene files that a generator or a person has changed since. The colour is turned into a tint that
keeps the object looking the colour it was: the old colour divided by the texture's mean colour
(content/textures/materials/NAME.png), so the texture adds its detail and not a second dose of hue.
Glass becomes a pale, see-through tint.
"""
import json
import re
import struct
import zlib
def png_mean(path):
    data=open(path,'rb').read(); pos=8; idat=b''; w=h=0
    while pos<len(data):
        n,=struct.unpack('>I',data[pos:pos+4]); kind=data[pos+4:pos+8]; body=data[pos+8:pos+8+n]; pos+=12+n
        if kind==b'IHDR': w,h=struct.unpack('>II',body[:8])
        if kind==b'IDAT': idat+=body
    raw=zlib.decompress(idat); bpp=4; stride=w*bpp; prev=bytearray(stride); out=[]; i=0
    for y in range(h):
        f=raw[i]; line=bytearray(raw[i+1:i+1+stride]); i+=1+stride
        for x in range(stride):
            a=line[x-bpp] if x>=bpp else 0; b=prev[x]; c=prev[x-bpp] if x>=bpp else 0
            if f==1: line[x]=(line[x]+a)&255
            elif f==2: line[x]=(line[x]+b)&255
            elif f==3: line[x]=(line[x]+(a+b)//2)&255
            elif f==4:
                p=a+b-c; pa=abs(p-a); pb=abs(p-b); pc=abs(p-c)
                pr=a if pa<=pb and pa<=pc else (b if pb<=pc else c); line[x]=(line[x]+pr)&255
        out.append(line); prev=line
    s=[0,0,0]
    for line in out:
        for x in range(0,stride,4):
            for k in range(3): s[k]+=line[x+k]
    return [v/(w*h*255) for v in s]
means={}
def mean(m):
    if m not in means: means[m]=png_mean(f'content/textures/materials/{m}.png')
    return means[m]
R=lambda c: tuple(round(x,2) for x in c)
course={(0.4,0.28,0.16,1):'wood',(0.5,0.34,0.2,1):'wood',(0.35,0.36,0.4,1):'metal',(0.2,0.45,0.2,1):'leaves',(0.2,0.5,0.2,1):'leaves',
 (0.2,0.55,0.2,1):'leaves',(0.9,0.9,0.9,1):'concrete',(0.45,0.6,0.32,1):'grass',(0.66,0.55,0.38,1):'track',(0.85,0.85,0.9,1):'concrete',
 (0.8,0.3,0.2,1):'brick',(0.6,0.58,0.54,1):'rock',(0.2,0.45,0.7,1):'water',(0.15,0.12,0.09,1):'rubber',(0.7,0.9,1.0,0.45):'glass',
 (0.18,0.24,0.12,1):'camo',(0.27,0.36,0.18,1):'camo',('Cylinder',(0.75,0.65,0.4,1)):'wood',(0.75,0.15,0.1,1):'canvas'}
missions={(0.62,0.55,0.38,1):'wood',(0.8,0.75,0.6,1):'glass',(0.4,0.28,0.16,1):'wood',(0.2,0.45,0.2,1):'leaves',(0.2,0.5,0.2,1):'leaves',
 (0.2,0.55,0.2,1):'leaves',(0.55,0.54,0.5,1):'concrete',(0.9,0.9,0.85,1):'concrete',(0.07,0.07,0.08,1):'metal',(0.12,0.12,0.13,1):'metal',
 (0.1,0.1,0.1,1):'rubber',(0.42,0.28,0.15,1):'wood',(0.24,0.28,0.16,1):'camo',(0.15,0.12,0.09,1):'rubber',(0.18,0.24,0.12,1):'camo',
 (0.27,0.36,0.18,1):'camo',('Plane',(0.36,0.42,0.25,1)):'grass',('Plane',(0.5,0.43,0.3,1)):'dirt',('Plane',(0.55,0.46,0.32,1)):'sand',
 (0.58,0.57,0.53,1):'concrete',(0.45,0.35,0.22,1):'wood',(0.36,0.42,0.25,1):'grass',(0.5,0.36,0.2,1):'wood'}


def choose(comp, table):
    """The material and tint for a MeshRenderer without one, or None to leave it as it is."""
    if comp.get('type')!='MeshRenderer' or comp.get('material'):
        return None
    col=comp.get('color',[0.8,0.8,0.8,1]); key=R(col)
    m=table.get((comp.get('mesh'),key)) or table.get(key)
    # Round things other than tree crowns (targets, balls, heads) keep their plain colour.
    if m is None or (comp.get('mesh')=='Sphere' and m!='leaves'):
        return None
    mu=mean(m)
    if m=='glass':
        tint=[0.8,0.92,1.0]; a=0.4
    else:
        tint=[min(1.0, round(col[k]/max(mu[k],0.02),3)) for k in range(3)]; a=col[3] if len(col)>3 else 1
    return m, tint+[a]


# A MeshRenderer written on one line ({"type":"MeshRenderer",...}) or spread over lines with one
# key a line, as the scene files hold them; each is rewritten in its own style, the rest of the file
# byte for byte (the generated parts of a scene stay compact).
ONE_LINE=re.compile(r'\{"type":"MeshRenderer"[^{}]*\}')
SPREAD=re.compile(r'(?m)^( *)\{\n\1 "type": "MeshRenderer",\n(?:\1 .*\n)*?\1\}')


def apply(path, table):
    s=open(path).read(); n=0
    def one_line(match):
        nonlocal n
        comp=json.loads(match.group(0)); got=choose(comp, table)
        if got is None: return match.group(0)
        comp['material'], comp['color']=got; n+=1
        return json.dumps(comp, separators=(',',':'), ensure_ascii=False)
    def spread(match):
        nonlocal n
        comp=json.loads(match.group(0)); got=choose(comp, table)
        if got is None: return match.group(0)
        comp['material'], comp['color']=got; n+=1
        pad=match.group(1)
        return '\n'.join(pad+line for line in json.dumps(comp, indent=1, ensure_ascii=False).split('\n'))
    t=SPREAD.sub(spread, ONE_LINE.sub(one_line, s))
    json.loads(t)  # still a scene file
    open(path,'w').write(t); print(path,n)
if __name__ == '__main__':
  for p,t in [('content/scenes/course.json',course),('content/scenes/missions.json',missions),('content/scenes/menu.json',course),('content/scenes/selection.json',course)]:
    apply(p,t)
