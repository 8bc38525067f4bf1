<tileset name="pieces" tilewidth="8" tileheight="8">
 <tile id="0"><image source="a.png" width="8" height="8"/></tile>
 <tile id="3"><image source="b.png" width="8" height="8"/></tile>
</tileset>
