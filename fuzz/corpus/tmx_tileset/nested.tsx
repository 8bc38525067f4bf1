<tileset name="outer" source="set.tsx" tilewidth="8" tileheight="8"/>
